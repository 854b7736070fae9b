// The recording step's working state, shared by its passes, its minimum-net steps and the
// day-31 addition.
#pragma once

#include <string>
#include <string_view>

namespace movement {

struct MvtLiq {
    bool DEBUG = false;
    std::string PROCNEG;       // negative handling: blank or "N" is off
    std::string DESCMIN;       // "P": the percentage form of the minimum net
    std::string NEGATIVO;      // "S": a deduction may take the net below the minimum
    std::string NOPAGVLRCERO;  // "S": a zero value is not recorded
    std::string GTZADO;        // guaranteed-pay mode: "V", "H", "N", "P"
    double FACTOR = 1;         // minimum-net factor of the payroll type
    std::string RENDONABAJO;
    std::string RESTADEV;
    std::string ESPECIE;
    std::string DELEY;
    double RESTO = 0;          // the cents the code "P" cut off in this pass
    bool NETO_MOVIDO = false;  // the deduction step took the value off the running net

    void run();
    void PASADA();
    void DECIDIR();
    void GRABAR();
    // Records once per reported novelty of operation "7"; the number of novelties used.
    long POR_NOVEDADES();
    void CONTROL_AGRUPACION();
    // The vacation-state test: kind 1 asks for state 4 in the period; kind 2 for a state
    // that lets a day-31 line through.
    bool ESTADO_VACACIONES(int kind);

    // The minimum net (minimum_net.cpp).
    void EFECTO_DEVENGADO(double value);
    void DESCUENTO_MINIMO();
    void PENDIENTE();
    bool SALDO_ROJO();
    void LEER_TRAZA();

    bool negatives_on() const;
    std::string variable(std::string_view name, std::size_t width) const;
    void debug(const std::string& line) const;
    bool debugging() const;
};

// The day-31 addition of the concept: after its own result, one more line worth one day
// when the period ends on a 31st the employee works ("AdiDia31"), recorded by one more pass.
void add_day31_line(MvtLiq& m);

}  // namespace movement
