// The concept variables the movement's recording and writer read for every line they write,
// each in the form its reader compares: cut to a width, clipped and upper-cased (or as the
// variable gives it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace movement {

enum class LineSwitch : std::uint8_t {
    // As the variable gives it.
    Debug,
    OtraMoneda,
    // Cut to their widths, clipped and upper-cased.
    ProcNeg,
    NoPagVlrCero,
    RendonAbajo,
    RestaDev,
    Especie,
    Excento,
    PasaDistribCpt,
    AgrCptoSemcaja,
    TipOpeSemcaja,
    DeLey,
    AdiDia31,
    LiqDistrib,
    VerificaVac,
    NvnSinCnv,
    FactHrsCat,
    FechaNvn,
    MnjTercero,
    LiqVlrCero,
    RsptaVlr,
    MovEstructura,
    RedondeoHrsMLQ,
    // Clipped and upper-cased, whole.
    Saldo,
    MnjDevolucion,
    CnsDNOM,
    DistribSalud,
    Count
};

// The concept's variable `which` in its reader's form: what VARCPTGEN gives for it (no
// warning), shaped. Good until the next call.
const std::string& line_switch(std::string_view concept_code, LineSwitch which);

}  // namespace movement
