// The day-value policy's own state, shared by its files: the rule chain (ldf92.cpp), the
// surcharge and rest days (rest_days.cpp) and the triggered concepts
// (triggered.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/dates.h"

namespace day_value {

struct Ldf92 {
    bool DEBUG = false;
    std::uint8_t N_CON_PER = 0;
    double CUOTA = 0, VLRDIA = 0;
    std::string DIASLAB, DISPARACPT, TIPVAR, DESCANSOREC, DIASLABTAB, BUSCAMES, TIPCLD;
    double W_VALOR = 0, W_HORAS = 0, FACTOR = 0, NET_DAYS = 0;
    std::int32_t NO_PAY = 0;
    rt::Date F_RETIRO, F_INI, F_FIN;

    void run();
    void INICIA_LIQUIDA();
    void LIQUIDA();
    void FIJO();
    void DIAS_NETOS();
    void TABLA();
    void BUSCA_DIASNETOS();
    void BUSCA_VALOR();
    void debug(const std::string& line) const;
    bool debugging() const;
};

// The triggered concepts, the surcharge and the rest days, called in the chain's order.
void DISPARACPT(Ldf92& p);
void VARIABLES_(Ldf92& p);
void DESCANSOREC(Ldf92& p);

}  // namespace day_value
