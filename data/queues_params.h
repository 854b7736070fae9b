// The parameter queue of the process: the named parameters of the processes a window
// lists, loaded from VSV so that the window lists and edits them from memory. It only
// grows: loading another process adds its parameters to the ones already there.
#pragma once

#include <cstdint>

#include "runtime/queue.h"
#include "runtime/text.h"

struct QvsvEntry {
    std::int32_t CNSVSV = 0;  // the parameter's id; one entry per id, in ascending order
    rt::String<50> IDVARIABLE;
    rt::String<2> RELACION;
    rt::String<20> ARGUMENTO;
    rt::String<254> DESCRIPCION;
    rt::String<12> TP_VARIABLE;
    rt::String<254> DATO;
    rt::String<254> PROCESO;
    std::uint8_t CHG = 0;  // 1 when the value differs from the default
    rt::String<254> DATO_DF;
};

bool qvsv_id_less(const QvsvEntry& a, const QvsvEntry& b);

using QvsvQueue = rt::Queue<QvsvEntry>;

// The entry of the parameter list that process windows keep of their own; the same layout
// wherever a window declares it.
struct LqvsvEntry {
    std::uint8_t CHG = 0;  // 1 when the value differs from the default
    rt::String<50> IDVARIABLE;
    rt::String<2> RELACION;
    rt::String<20> ARGUMENTO;
    rt::String<254> DESCRIPCION;
    rt::String<12> TP_VARIABLE;
    rt::String<254> DATO;
    rt::String<254> DATO_DF;
    rt::String<254> PROCESO;
    std::int32_t PRIORIDAD = 0;
    std::int32_t CNSVSV = 0;
};

using LqvsvQueue = rt::Queue<LqvsvEntry>;
