// The installation and the signed-on company: where libraries are loaded from, the
// database engine and its SQL forms, and the company of the user.
#pragma once

#include "runtime/text.h"

struct InstallationContext {
    rt::CString<256> PATHDLL;      // folder of libraries loaded by name
    rt::CString<21> MOTOR;         // database engine in use
    rt::CString<21> DRIVERPEGAR;   // the engine's text concatenation operator
    rt::CString<10040> FILTRADO;   // SQL filters and statements built by windows and processes
    rt::CString<9> MODULO;         // module key for the consecutive numbers
    rt::CString<31> TRCINDICECIA;  // structure index that identifies the company
    rt::CString<21> CIAUSR;        // company of the signed-on user
    rt::CString<21> COMPANIA;      // company of the session
    rt::CString<13> APLICACION;    // application of the session
};
