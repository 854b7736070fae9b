// The inventory's place in the session: how the closing cost of a month is taken, and the
// flattened tree (structure indices or an article's components) the tree procedures leave.
#pragma once

#include <cstdint>

#include "runtime/queue.h"
#include "runtime/text.h"

// One node of a flattened tree: its code, its level, and for a component its quantity, its
// unit and whether it is composed itself.
struct TreeNodeEntry {
    rt::CString<21> CODIGO;
    std::int32_t NIVEL = 0;
    double CANTIDAD = 0;
    rt::CString<21> UNIDAD;
    std::uint8_t COMPUESTO = 0;  // 1: the node has components of its own
};

struct InventoryContext {
    // "H": the closing cost of a month is the running average; anything else, the last cost.
    rt::CString<2> TIPO_COSTO;
    // The flattened tree. Its name carries a suffix because the payroll run already keeps
    // its rounding remainders under the plain name.
    rt::Queue<TreeNodeEntry> QPOCI_TREE;
};
