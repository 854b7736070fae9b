// The movement's line switches: asked through one list of concept-variable switches, so that
// an answer the same for every employee is found once per concept, and each answer shaped
// again only when it differs from the one shaped last.
#include "common/movement/switches.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "common/conceptvars.h"
#include "runtime/text.h"

namespace movement {

namespace line_switches {

// Answers the movement's switch questions from a list of concept variables held per thread. The
// enumerator's number is the index into the specs, into the names the list is built from and into
// the last shaped answers, so all of them must keep one order. A call takes the raw answer by that
// index and looks up its width, which decides whether the text goes back untouched or is cut,
// clipped and upper-cased.
constexpr std::size_t kAsGiven = 0;
// Zero is taken by "as given", so the largest size stands for "no cut"; any other width is a real
// number of characters.
constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

struct Spec {
    LineSwitch which;
    const char* name;
    // Characters kept before clipping: with width 1, "zeta" becomes "Z".
    std::size_t width;
};

constexpr std::size_t kCount = static_cast<std::size_t>(LineSwitch::Count);

constexpr std::array<Spec, kCount> kSpecs{{
    {LineSwitch::Debug, "Debug", kAsGiven},
    {LineSwitch::OtraMoneda, "OtraMoneda", kAsGiven},
    {LineSwitch::ProcNeg, "ProcNeg", 4},
    {LineSwitch::NoPagVlrCero, "NoPagVlrCero", 5},
    {LineSwitch::RendonAbajo, "RendonAbajo", 4},
    {LineSwitch::RestaDev, "RestaDev", 5},
    {LineSwitch::Especie, "Especie", 1},
    {LineSwitch::Excento, "Excento", 4},
    {LineSwitch::PasaDistribCpt, "Ldf:PasaDistribCpt", 4},
    {LineSwitch::AgrCptoSemcaja, "AGR_CPTO_SEMCAJA", 20},
    {LineSwitch::TipOpeSemcaja, "TIP_OPE_SEMCAJA", 4},
    {LineSwitch::DeLey, "DeLey", 4},
    {LineSwitch::AdiDia31, "AdiDia31", 4},
    {LineSwitch::LiqDistrib, "LiqDistrib", 20},
    {LineSwitch::VerificaVac, "Liq:VerificaVac", 20},
    {LineSwitch::NvnSinCnv, "NvnSinCnv", 4},
    {LineSwitch::FactHrsCat, "FactHrsCat", 5},
    {LineSwitch::FechaNvn, "FechaNvn", 4},
    {LineSwitch::MnjTercero, "LIQ:MNJTERCERO", 5},
    {LineSwitch::LiqVlrCero, "LiqVlrCero", 5},
    {LineSwitch::RsptaVlr, "Liq:RsptaVlr", 12},
    {LineSwitch::MovEstructura, "Liq:MovEstructura", 21},
    {LineSwitch::RedondeoHrsMLQ, "RedondeoHrsMLQ", 5},
    {LineSwitch::Saldo, "tch:Saldo", kWhole},
    {LineSwitch::MnjDevolucion, "MnjDevolucion", kWhole},
    {LineSwitch::CnsDNOM, "Liq:CnsDNOM", kWhole},
    {LineSwitch::DistribSalud, "DistribSalud", kWhole},
}};

// Guards the index rule at build time. A swapped pair fails, and so does a missing row: the
// array's tail is then zero-filled, which reads as Debug at an index other than 0.
constexpr bool in_order() {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (static_cast<std::size_t>(kSpecs[i].which) != i) return false;
    }
    return true;
}
static_assert(in_order(), "the specs follow LineSwitch's order");

template <std::size_t... I>
ConceptSwitches make_list(std::index_sequence<I...>) {
    return ConceptSwitches({kSpecs[I].name...});
}

// The answer shaped last for each switch, with the answer it was shaped from.
struct Shaped {
    std::string given;
    std::string shaped;
};

struct Lists {
    ConceptSwitches asked = make_list(std::make_index_sequence<kCount>{});
    std::array<Shaped, kCount> last{};
};

}  // namespace line_switches

const std::string& line_switch(std::string_view concept_code, LineSwitch which) {
    using namespace line_switches;
    thread_local Lists lists;
    const std::size_t i = static_cast<std::size_t>(which);
    const std::string& given = lists.asked.value(concept_code, i);
    const std::size_t width = kSpecs[i].width;
    if (width == kAsGiven) return given;
    Shaped& s = lists.last[i];
    // The comparison is on the answer, not on the concept, so two concepts in a row with the same
    // text share one shaping. Both strings start empty, which is already right for an empty first
    // answer.
    if (given != s.given) {
        s.given = given;
        if (width == kWhole) {
            s.shaped = rt::upper(rt::clip_view(given));
        } else {
            s.shaped = rt::upper(rt::clip_view(rt::first_chars(given, width)));
        }
    }
    return s.shaped;
}

}  // namespace movement
