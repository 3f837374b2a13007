// The periodic-table dialog: which elements it offers where, and what a click or Cancel does.
#include <QGridLayout>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QtTest>

#include "CoutCapture.h"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "MaterialDialog.h"
#include "ModalDriver.h"

namespace {

// The table as a student sees it, period by period; "." is an empty cell.
const char* const kPeriods[] = {
    "H . . . . . . . . . . . . . . . . He",
    "Li Be . . . . . . . . . . B C N O F Ne",
    "Na Mg . . . . . . . . . . Al Si P S Cl Ar",
    "K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn Ga Ge As Se Br Kr",
    "Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe",
    "Cs Ba . Hf Ta W Re Os Ir Pt Au Hg Tl Pb Bi Po At Rn",
    "Fr Ra . . . . . . . . . . . . . . . .",
};

QGridLayout* elementGrid(MaterialDialog& dialog) {
  auto* outer = qobject_cast<QVBoxLayout*>(dialog.layout());
  return outer ? qobject_cast<QGridLayout*>(outer->itemAt(0)->layout()) : nullptr;
}

QPushButton* elementButton(MaterialDialog& dialog, const QString& symbol) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
    if (b->text() == symbol) return b;
  }
  return nullptr;
}

QPushButton* cancelButton(MaterialDialog& dialog) {
  return elementButton(dialog, QStringLiteral("Cancel"));
}

// Runs a fresh dialog and clicks the given button in it.
G4Material* pick(const QString& symbol, int* result) {
  MaterialDialog dialog(nullptr);
  auto answer = orvel_test::answerModal<MaterialDialog>([symbol](MaterialDialog* d) {
    elementButton(*d, symbol)->click();
  });
  *result = dialog.exec();
  return answer->found ? dialog.getMaterial() : nullptr;
}

}  // namespace

class MaterialDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutFollowsThePeriodicTable();
  void buttonsComeInAtomicNumberOrder();
  void clickingFePicksG4FeOnce();
  void cancelLooksNothingUp_data();
  void cancelLooksNothingUp();
};

void MaterialDialogTest::layoutFollowsThePeriodicTable() {
  MaterialDialog dialog(nullptr);
  QVERIFY(!dialog.parentWidget());
  auto* outer = qobject_cast<QVBoxLayout*>(dialog.layout());
  QVERIFY(outer);
  QCOMPARE(outer->spacing(), 20);
  QGridLayout* grid = elementGrid(dialog);
  QVERIFY(grid);
  QCOMPARE(grid->spacing(), 1);

  int buttons = 0;
  for (int row = 1; row <= 7; ++row) {
    const QStringList cells = QString::fromLatin1(kPeriods[row - 1]).split(' ');
    QCOMPARE(cells.size(), 18);
    for (int column = 1; column <= 18; ++column) {
      QLayoutItem* item = grid->itemAtPosition(row, column);
      const QString expected = cells[column - 1];
      if (expected == QLatin1String(".")) {
        QVERIFY2(!item, qPrintable(QStringLiteral("cell %1,%2 not empty").arg(row).arg(column)));
        continue;
      }
      QVERIFY2(item, qPrintable(expected));
      auto* button = qobject_cast<QPushButton*>(item->widget());
      QVERIFY(button);
      QCOMPARE(button->text(), expected);
      QCOMPARE(button->maximumWidth(), 30);
      ++buttons;
    }
  }
  QCOMPARE(buttons, 73);
  // Nothing outside the seven periods and eighteen groups.
  QCOMPARE(grid->count(), 73);

  QPushButton* cancel = cancelButton(dialog);
  QVERIFY(cancel);
  auto* row = qobject_cast<QHBoxLayout*>(outer->itemAt(1)->layout());
  QVERIFY(row);
  QCOMPARE(row->itemAt(0)->widget(), static_cast<QWidget*>(cancel));
  QCOMPARE(row->itemAt(0)->alignment(), Qt::AlignRight);
}

// Tab order follows the table read row by row, which is the order of atomic number: each next
// material must have a higher Z than the one before.
void MaterialDialogTest::buttonsComeInAtomicNumberOrder() {
  MaterialDialog dialog(nullptr);
  QStringList reading;
  for (const char* period : kPeriods) {
    for (const QString& cell : QString::fromLatin1(period).split(' ')) {
      if (cell != QLatin1String(".")) reading << cell;
    }
  }
  QWidget* w = elementButton(dialog, QStringLiteral("H"));
  QStringList tabs;
  for (int i = 0; i < reading.size(); ++i) {
    tabs << static_cast<QPushButton*>(w)->text();
    do {
      w = w->nextInFocusChain();
    } while (!(w->focusPolicy() & Qt::TabFocus));
  }
  QCOMPARE(tabs, reading);

  G4NistManager* nist = G4NistManager::Instance();
  double previousZ = 0.0;
  for (const QString& symbol : reading) {
    G4Material* material = nist->FindOrBuildMaterial("G4_" + symbol.toStdString(), true, false);
    QVERIFY2(material, qPrintable(symbol));
    QVERIFY2(material->GetZ() > previousZ, qPrintable(symbol));
    previousZ = material->GetZ();
  }
  QCOMPARE(previousZ, 88.0);
}

void MaterialDialogTest::clickingFePicksG4FeOnce() {
  orvel_test::CoutCapture log;
  int first = -1;
  G4Material* iron = pick(QStringLiteral("Fe"), &first);
  QCOMPARE(first, int(QDialog::Accepted));
  QVERIFY(iron);
  QCOMPARE(QString::fromStdString(iron->GetName()), QStringLiteral("G4_Fe"));
  QCOMPARE(QString::fromStdString(log.text()),
           QStringLiteral("\nMaterialDialog::onSelectElement: material: G4_Fe\n"));

  int second = -1;
  QCOMPARE(pick(QStringLiteral("Fe"), &second), iron);
  QCOMPARE(second, int(QDialog::Accepted));
  QCOMPARE(iron, G4NistManager::Instance()->FindOrBuildMaterial("G4_Fe", true, false));
}

void MaterialDialogTest::cancelLooksNothingUp_data() {
  QTest::addColumn<int>("how");
  QTest::newRow("Cancel") << 0;
  QTest::newRow("Escape") << 1;
  QTest::newRow("close") << 2;
}

void MaterialDialogTest::cancelLooksNothingUp() {
  QFETCH(int, how);
  orvel_test::CoutCapture log;
  MaterialDialog dialog(nullptr);
  auto answer = orvel_test::answerModal<MaterialDialog>([how](MaterialDialog* d) {
    if (how == 0) {
      cancelButton(*d)->click();
    } else if (how == 1) {
      QTest::keyClick(d, Qt::Key_Escape);
    } else {
      d->close();
    }
  });
  QCOMPARE(dialog.exec(), int(QDialog::Rejected));
  QVERIFY(answer->found);
  QCOMPARE(dialog.getMaterial(), static_cast<G4Material*>(nullptr));
  QCOMPARE(QString::fromStdString(log.text()), QString());
}

QTEST_MAIN(MaterialDialogTest)
#include "MaterialDialog_test.moc"
