// An ordered list of processes (not owning them).
#pragma once

#include <algorithm>
#include <vector>

#include "G4Types.hh"

class G4VProcess;

class G4ProcessVector {
 public:
  G4ProcessVector() = default;

  std::size_t entries() const { return fList.size(); }
  std::size_t size() const { return fList.size(); }
  // No bounds check, and the reference lets a caller replace the process in that slot.
  G4VProcess*& operator[](std::size_t i) { return fList[i]; }
  G4VProcess* operator[](std::size_t i) const { return fList[i]; }
  G4VProcess*& operator()(std::size_t i) { return fList[i]; }
  G4VProcess* operator()(std::size_t i) const { return fList[i]; }
  void insert(G4VProcess* process) { fList.push_back(process); }
  void insertAt(std::size_t i, G4VProcess* process) {
    // A position past the end appends: with three entries, i = 9 becomes 3.
    fList.insert(fList.begin() + static_cast<long>(std::min(i, fList.size())), process);
  }
  G4VProcess* removeAt(std::size_t i) {
    // Throws std::out_of_range before anything is erased, which also catches a -1 from index()
    // cast to an unsigned type.
    G4VProcess* p = fList.at(i);
    fList.erase(fList.begin() + static_cast<long>(i));
    return p;
  }
  G4int index(const G4VProcess* process) const {
    // Compares pointers from the front and finds the first occurrence; insert() does not refuse
    // duplicates.
    auto it = std::find(fList.begin(), fList.end(), process);
    return it == fList.end() ? -1 : static_cast<G4int>(it - fList.begin());
  }
  G4bool contains(const G4VProcess* process) const { return index(process) >= 0; }
  // Empties the list without deleting the processes.
  void clear() { fList.clear(); }

  std::vector<G4VProcess*>::const_iterator begin() const { return fList.begin(); }
  std::vector<G4VProcess*>::const_iterator end() const { return fList.end(); }

 private:
  std::vector<G4VProcess*> fList;
};
