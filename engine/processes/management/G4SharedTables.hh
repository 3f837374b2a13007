// Tables that a process builds once and then only reads. A worker thread's copy of the
// process (CloneForWorker) refers to the original's tables instead of copying them: the copy
// is cheap, and fifteen workers do not fill fifteen times the memory.
#pragma once

template <class T>
class G4SharedTables {
 public:
  G4SharedTables() : fView(&fOwn) {}
  G4SharedTables(const G4SharedTables& other) : fView(other.fView) {}
  G4SharedTables& operator=(const G4SharedTables&) = delete;

  const T& operator*() const { return *fView; }
  const T* operator->() const { return fView; }
  // The tables to fill: only the original builds (a worker's copy has no tables of its own).
  T& Build() { return fOwn; }
  bool IsCopy() const { return fView != &fOwn; }

 private:
  T fOwn;
  const T* fView;
};
