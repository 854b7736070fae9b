// Merge fields of a payment order (its third party, the bank and account of its positioned
// item, the amount in figures and in words, the payment date in words) and of a document
// with a value, a processing date and a due date.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/documents.h"
#include "common/documents/engine.h"
#include "data/tables/bco.h"
#include "data/tables/bct.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/dcpt.h"
#include "data/tables/pro.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace documents {

namespace {

constexpr std::array<std::string_view, 12> MONTHS = {
    "Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
    "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// The amount in words as a cheque writes it, with the amount's own cents (rounded to the
// cent): "... PESOS CON 89 CTVS.".
std::string amount_in_words(double amount) {
    const double rounded = rt::round_to(amount, 0.01);
    const double whole = rt::truncate(rounded);
    const double cents = rt::round_to(std::fabs(rounded - whole) * 100.0, 1);
    // The words of the whole pesos cover a LONG; a larger amount is clamped to it.
    const double most = std::numeric_limits<std::int32_t>::max();
    const auto pesos = static_cast<std::int32_t>(std::fmax(-most, std::fmin(most, whole)));
    std::string text = O_LETRAS(pesos);
    constexpr std::string_view kNoCents = " CON 00 CTVS.";
    if (text.size() >= kNoCents.size() &&
        text.compare(text.size() - kNoCents.size(), kNoCents.size(), kNoCents) == 0) {
        text.resize(text.size() - kNoCents.size());
        text += " CON " + rt::format_number(cents, "@N02") + " CTVS.";
    }
    return text;
}

}  // namespace

void MergeEngine::RELACION_CIG() {
    VALOR.clear();
    ENCONTRADO = 0;
    const auto look_up_third_party = [] {
        PRO.clear();
        PRO.IDTERCERO = rt::clip(CIG.IDTERCERO.str());
        if (!PRO.get(PRO.PROLLAVE)) PRO.clear();
    };
    const auto look_up_bank = [] {
        BCO.clear();
        BCO.BANCO = rt::clip(CIGD.BANCO.str());
        if (!BCO.get(BCO.BCOLLAVE)) BCO.clear();
    };
    std::string text;
    bool found = true;
    if (field_is("NombreTercero")) {
        look_up_third_party();
        text = PRO.RAZON_SOCIAL.str();
    } else if (field_is("NombreBanco")) {
        // The bank's first word.
        look_up_bank();
        text = rt::clip(BCO.DESCRIPCION.str());
        const std::size_t blank = text.find(' ');
        if (blank != std::string::npos) text.resize(blank + 1);
    } else if (field_is("Banco")) {
        look_up_bank();
        text = BCO.DESCRIPCION.str();
    } else if (field_is("CuentaBanco")) {
        BCT.clear();
        BCT.BANCO = rt::clip(CIGD.BANCO.str());
        BCT.SUCURSAL = rt::clip(CIGD.SUCURSAL.str());
        BCT.CTA_BCO = rt::clip(CIGD.CTA_BCO.str());
        if (!BCT.get(BCT.BCTLLAVE)) BCT.clear();
        text = BCT.CTA_BCO.str();
    } else if (field_is("Beneficiario")) {
        text = CIG.NOM_BENEFICIARIO.str();
    } else if (field_is("Valor")) {
        text = rt::trim(rt::format_number(CIG.VALOR, "@n18.2"));
    } else if (field_is("ValorLetras")) {
        text = rt::trim(amount_in_words(CIG.VALOR));
    } else if (field_is("NitTercero")) {
        look_up_third_party();
        text = PRO.NIT.str();
    } else if (field_is("FechaPago")) {
        // A day, the month's name and the year; an order without a date has none.
        if (CIG.FECHA) {
            text = rt::format_number(static_cast<double>(rt::day_of(CIG.FECHA)), "@N02") + " de " +
                   std::string(MONTHS[static_cast<std::size_t>(rt::month_of(CIG.FECHA) - 1)]) +
                   " de " + rt::format_number(static_cast<double>(rt::year_of(CIG.FECHA)), "@N4");
        }
    } else {
        found = false;
    }
    // A name the order does not have is blank, without the not-found text.
    if (!found) return;
    ENCONTRADO = 1;
    VALOR = rt::clip(text);
    RESULTADO = VALOR;
}

void MergeEngine::RELACION_DCPT() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("VALOR"))
        found_amount(DCPT.VALOR, "@N$15", "P");
    else if (field_is("FCH_TRAMITE_DATE"))
        found_date(DCPT.FCH_TRAMITE_DATE);
    else if (field_is("FCH_VENCE_DATE"))
        found_date(DCPT.FCH_VENCE_DATE);
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
