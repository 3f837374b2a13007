#include "FileName.h"

#include <QByteArray>
#include <QFile>

#include "FilePath.h"

namespace orvel {

namespace {

constexpr ushort kEscapeBase = 0xDC00;  // + byte, for bytes 0x80..0xFF only

bool isEscape(QChar c) { return c.unicode() >= kEscapeBase + 0x80 && c.unicode() <= kEscapeBase + 0xFF; }

}  // namespace

QString fileNameFromBytes(const std::string& bytes) {
  const QByteArray raw = QByteArray::fromStdString(bytes);
  const QString decoded = QFile::decodeName(raw);
  if (QFile::encodeName(decoded) == raw) return decoded;
  // Some bytes do not decode: keep the valid runs as Qt reads them, escape the others.
  QString name;
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = utf8SequenceLength(bytes, i);
    if (n > 0) {
      i += n;
      continue;
    }
    name += QFile::decodeName(QByteArray::fromStdString(bytes.substr(run, i - run)));
    name += QChar(static_cast<ushort>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
    run = ++i;
  }
  name += QFile::decodeName(QByteArray::fromStdString(bytes.substr(run)));
  return name;
}

std::string fileNameToBytes(const QString& name) {
  std::string bytes;
  int run = 0;
  for (int i = 0; i < name.size(); ++i) {
    if (!isEscape(name[i])) continue;
    bytes += QFile::encodeName(name.mid(run, i - run)).toStdString();
    bytes += static_cast<char>(name[i].unicode() - kEscapeBase);
    run = i + 1;
  }
  bytes += QFile::encodeName(name.mid(run)).toStdString();
  return bytes;
}

}  // namespace orvel
