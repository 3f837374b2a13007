// Error reporting. Warnings are printed; fatal severities throw G4FatalException, which the
// application catches at the request that caused it, so the process survives.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

#include "G4Types.hh"

enum G4ExceptionSeverity {
  FatalException,
  FatalErrorInArgument,
  RunMustBeAborted,
  EventMustBeAborted,
  JustWarning
};

using G4ExceptionDescription = std::ostringstream;

class G4FatalException : public std::runtime_error {
 public:
  G4FatalException(const G4String& origin, const G4String& code, G4ExceptionSeverity severity,
                   const G4String& description);

  const G4String& GetOrigin() const { return fOrigin; }
  const G4String& GetCode() const { return fCode; }
  G4ExceptionSeverity GetSeverity() const { return fSeverity; }
  // The description alone, without origin and code.
  const G4String& GetDescription() const { return fDescription; }

 private:
  G4String fOrigin;
  G4String fCode;
  G4ExceptionSeverity fSeverity;
  G4String fDescription;
};

void G4Exception(const char* originOfException, const char* exceptionCode,
                 G4ExceptionSeverity severity, const char* description);
void G4Exception(const char* originOfException, const char* exceptionCode,
                 G4ExceptionSeverity severity, const G4ExceptionDescription& description);
