// CAppl: the client's application settings. The library uses the temporary directory (scratch
// files) and the data directory (where the dictionary choice starts); the client owns the object.
#pragma once

#include <string>

namespace korvac {

class CAppl {
public:
    virtual ~CAppl() = default;
    std::string appName, sysDirectory, tempDirectory, workDirectory, dataDirectory;
};

}  // namespace korvac
