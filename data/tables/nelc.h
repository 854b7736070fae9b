// NELC: the office's own concepts in the electronic payroll support document: the group of
// the document each of its concepts goes to (a standard concept's group is the standard
// configuration's, electronic/concept_groups.cpp; a row here for it overrides it).
#pragma once

#include "runtime/table.h"

class NelcTable : public rt::Table {
  public:
    rt::CString<5> CONCEPTO;
    rt::CString<31> GRUPO;               // the group's name, as electronic/annex.h names it
    rt::CString<61> DESCRIPCION;         // the text of an "other" concept in the document
    const rt::Key* NELCLLAVE = nullptr;  // CONCEPTO
    NelcTable();
};
extern thread_local NelcTable NELC;
