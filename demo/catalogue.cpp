#include "demo/catalogue.h"

#include <string>
#include <vector>

#include "data/tables/cmp.h"
#include "demo/absences.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/loans.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/table.h"

namespace demo {

namespace {

// The hours worked beyond or outside the ordinary day: each reported novelty valued one by
// one at the hourly salary of its date, times the law's surcharges in force on that date
// (RLG), with the hour itself where it is not already in the salary.
struct HourConcept {
    const char* code;
    const char* description;
    const char* surcharges;  // "HED", "RN+RDF", ...
    bool hour_paid;          // the hour itself besides the surcharges
    double factor;           // the factor in January 2027, kept on the concept for reference
    bool vacation_average;   // ordinary pay the vacation averages (not overtime, not rest days)
};

const HourConcept kHours[] = {
    {"0030", "Horas extras diurnas", "HED", true, 1.25, false},
    {"0031", "Trabajo dominical y festivo", "RDF", true, 1.90, false},
    {"0033", "Recargo nocturno", "RN", false, 0, true},
    {"0034", "Horas extras nocturnas", "HEN", true, 0, false},
    {"0036", "Recargo nocturno dominical/festivo", "RN+RDF", false, 0, false},
    {"0037", "Extra diurna dominical/festiva", "HED+RDF", true, 0, false},
    {"0038", "Extra nocturna dominical/festiva", "HEN+RDF", true, 0, false},
    {"0039", "Recargo dominical y festivo", "RDF", false, 0, false},
};

// The incapacities and leaves paid by their days: the hours of each day at the hourly
// salary, a general illness at two thirds never below the minimum wage.
struct IncapacityConcept {
    const char* code;
    const char* description;
    bool two_thirds;
};

const IncapacityConcept kIncapacities[] = {
    {"0035", "Incapacidad enfermedad general", true},
    {"0045", "Incapacidad general (empleador)", true},
    {"0046", "Incapacidad laboral", false},
    {"0047", "Licencia de maternidad", false},
    {"0048", "Licencia de paternidad", false},
};

// The groupings of a salary payment: the contribution base and the other bases it is in
// ("SVAR": the variable salary a final settlement averages onto the basic).
const char* const kSalaryPayment[] = {"BSAL", "EMBA", "IBC",  "IBCP", "PARA",
                                      "PRES", "PRIM", "RFOR", "SVAR"};

}  // namespace

bool make_hour_rows() {
    for (const HourConcept& h : kHours) {
        ConceptRow c{
            h.code,  h.description, "1", "LQ002", h.code == std::string("0030") ? "LDF11" : "",
            h.factor};
        if (!put_concept(c)) return false;
        for (const ConceptVariableRow& v :
             {ConceptVariableRow{h.code, "NO", "NO", "SoloNVN", "S", "Alfanumerica",
                                 "Solo con novedad reportada"},
              ConceptVariableRow{h.code, "NO", "NO", "RecargosLey", h.surcharges, "Alfanumerica",
                                 "Recargos de ley de la fecha (RLG)"},
              ConceptVariableRow{h.code, "NO", "NO", "HoraOrdinaria", h.hour_paid ? "S" : "N",
                                 "Alfanumerica",
                                 h.hour_paid ? "Con la hora ordinaria" : "Solo el recargo"}}) {
            if (!put_concept_variable(v)) return false;
        }
        for (const char* g : kSalaryPayment) {
            if (!put_grouping({g, h.code, "Pagos salariales"})) return false;
        }
        if (h.vacation_average && (!put_grouping({"VACP", h.code, "Base vacaciones"}) ||
                                   !put_grouping({"VAVA", h.code, "Promedio de vacaciones"}))) {
            return false;
        }
    }
    for (const IncapacityConcept& i : kIncapacities) {
        if (!put_concept({i.code, i.description, "1", "LQ002", "", 1})) return false;
        std::vector<ConceptVariableRow> variables = {
            {i.code, "NO", "NO", "SoloNVN", "S", "Alfanumerica", "Solo con sus días"},
            {i.code, "NO", "NO", "LiqIndv", "N", "Alfanumerica", "Valoración agrupada"},
        };
        if (i.two_thirds) {
            variables.push_back(
                {i.code, "NO", "NO", "MNJTOPE", "L", "Alfanumerica", "Porcentaje por tabla"});
            variables.push_back(
                {i.code, "NO", "NO", "TablaPorc", "IN", "Alfanumerica", "Dos tercios del salario"});
            variables.push_back({i.code, "NO", "NO", "AjustMin", "S", "Alfanumerica",
                                 "No menos del salario mínimo"});
        }
        for (const ConceptVariableRow& v : variables) {
            if (!put_concept_variable(v)) return false;
        }
        // The days of an incapacity contribute on its value as paid (Decreto 780 de 2016 art.
        // 3.2.1.10); the withholding counts them as paid time.
        for (const char* g : {"BSAL", "IBC", "RFHR", "RFOR"}) {
            if (!put_grouping({g, i.code, "Incapacidades"})) return false;
        }
    }
    // The daytime overtime a final settlement pays from the last period's novelties.
    for (const ConceptVariableRow& v :
         {ConceptVariableRow{"0030", "NO", "NO", "Factor", "1.25", "Numerica",
                             "Recargo hora extra diurna"},
          ConceptVariableRow{"0030", "NO", "NO", "Ldf:AgrupaValor", "HEDL", "Alfanumerica",
                             "Novedades de horas extras diurnas"}}) {
        if (!put_concept_variable(v)) return false;
    }
    return put_grouping({"HEDL", "0030", "Horas extras diurnas"});
}

bool make_incapacity_rows() {
    // Two thirds of the salary, by the bracket table the general illness looks up.
    return put_tax_bracket({"IN", 0, 9999999999.0, {200.0 / 3}});
}

bool make_commission_rows() {
    // Commissions, paid as reported, and the holidays and Sundays they earn at the hourly
    // average of the period's commissions and piece work over the days worked (art. 176 CST).
    if (!put_concept({"0101", "Comisiones", "1", "LQ003", ""}) ||
        !put_concept({"0102", "Festivos sobre comisiones", "1", "LQ029", ""}) ||
        !put_concept({"0103", "Dominicales sobre comisiones", "1", "LQ29N", ""})) {
        return false;
    }
    for (const ConceptVariableRow& v :
         {ConceptVariableRow{"0102", "NO", "NO", "Pm2Ps2", "F", "Alfanumerica",
                             "Festivos del periodo"},
          ConceptVariableRow{"0102", "NO", "NO", "Agrup_Cpt_AC", "DSVA", "Alfanumerica",
                             "Comisiones y destajo del periodo"},
          ConceptVariableRow{"0102", "NO", "NO", "Agrup_Cpt_BA", "BASI", "Alfanumerica",
                             "Horas del periodo"},
          ConceptVariableRow{"0103", "NO", "NO", "Dia_D", "D", "Alfanumerica",
                             "Domingos del periodo"},
          ConceptVariableRow{"0103", "NO", "NO", "ManejoRep", "N", "Alfanumerica",
                             "Sin novedades: dias de descanso"},
          ConceptVariableRow{"0103", "NO", "NO", "Promedio", "P", "Alfanumerica",
                             "Promedio por hora"},
          ConceptVariableRow{"0103", "NO", "NO", "Agrup_Cpt_BA", "DSVA", "Alfanumerica",
                             "Comisiones y destajo del periodo"},
          ConceptVariableRow{"0103", "NO", "NO", "Agrup_Cpt_BH", "BASI", "Alfanumerica",
                             "Horas del periodo"},
          // The average of the days worked alone (art. 176 CST): the rest days out of it.
          ConceptVariableRow{"0102", "NO", "NO", "PromTrabajados", "S", "Alfanumerica",
                             "Promedio de los días trabajados"},
          ConceptVariableRow{"0103", "NO", "NO", "PromTrabajados", "S", "Alfanumerica",
                             "Promedio de los días trabajados"}}) {
        if (!put_concept_variable(v)) return false;
    }
    for (const char* code : {"0101", "0102", "0103"}) {
        for (const char* g : kSalaryPayment) {
            if (!put_grouping({g, code, "Pagos salariales"})) return false;
        }
        if (!put_grouping({"VACP", code, "Base vacaciones"}) ||
            !put_grouping({"VAVA", code, "Promedio de vacaciones"})) {
            return false;
        }
    }
    for (const char* code : {"0032", "0101"}) {
        if (!put_grouping({"DSVA", code, "Comisiones y destajo"})) return false;
    }
    return put_grouping({"VAVA", "0032", "Promedio de vacaciones"});
}

bool make_vacation_rows() {
    // The vacation taken: the calendar days from leave to return (its Sundays and holidays
    // among them) at the ordinary salary with the hourly average of the variable pay of the
    // year before the leave (art. 186 and 192 CST), or of the time served when it is less.
    if (!put_concept({"0140", "Vacaciones disfrutadas", "1", "LQ034", ""})) return false;
    for (const ConceptVariableRow& v :
         {ConceptVariableRow{"0140", "NO", "NO", "Agrup_Cpt_AC", "VAVA", "Alfanumerica",
                             "Pagos variables del año"},
          ConceptVariableRow{"0140", "NO", "NO", "VacAnticipos", "S", "Alfanumerica",
                             "Promedio del tiempo servido"},
          // The integral salary holds every benefit but vacations (art. 132 CST): its
          // vacations are paid too.
          ConceptVariableRow{"0140", "NO", "NO", "PagSalInt", "S", "Alfanumerica",
                             "Paga las vacaciones del salario integral"}}) {
        if (!put_concept_variable(v)) return false;
    }
    for (const char* g :
         {"AJUB", "BSAL", "IBC", "IBCP", "PARA", "PRES", "RFHR", "RFOR", "VACD", "VACP"}) {
        if (!put_grouping({g, "0140", "Vacaciones disfrutadas"})) return false;
    }
    return true;
}

bool make_advance_rows() {
    // Payroll advances, paid as reported and taken back in the month's second fortnight.
    if (!put_concept({"0520", "Anticipo de nómina", "1", "LQ003", ""}) ||
        !put_concept({"0521", "Descuento de anticipo", "2", "LQ093", ""})) {
        return false;
    }
    for (const ConceptVariableRow& v :
         {ConceptVariableRow{"0521", "NO", "NO", "TipoCPT", "P", "Alfanumerica",
                             "Anticipo general"},
          ConceptVariableRow{"0521", "NO", "NO", "N_Con_Per", "4", "Numerica",
                             "Fuera de la primera quincena"},
          ConceptVariableRow{"0521", "NO", "NO", "AgrupAnticipos", "ANTI", "Alfanumerica",
                             "Anticipos pagados"},
          ConceptVariableRow{"0521", "NO", "NO", "AgrupDAnticipos", "DANT", "Alfanumerica",
                             "Anticipos descontados"}}) {
        if (!put_concept_variable(v)) return false;
    }
    if (!put_grouping({"ANTI", "0520", "Anticipos pagados"}) ||
        !put_grouping({"DANT", "0521", "Anticipos descontados"})) {
        return false;
    }

    return true;
}

bool make_food_ticket_rows() {
    // Food tickets, an extralegal payment that is not salary: only to the members of the
    // grouping "ALIMEN" (none until the office names them); the withholding holds them
    // against their caps.
    if (!put_concept(
            {"0570", "Bono de alimentación", "1", "LQ018", "", 0, "N", 0, "", "ALIMEN", "S"}) ||
        !put_grouping({"RFOR", "0570", "Ingresos laborales retención"}) ||
        !put_grouping({"RFTK", "0570", "Bonos de alimentación"})) {
        return false;
    }
    return true;
}

bool make_loan_rows() {
    // Loan instalments as reported against the loan's balance, each class's by the loan
    // concept.
    ConceptRow loan{"1200", "Cuota de préstamo", "2", "LQ003", "LDF08"};
    loan.loan_module = "S";
    if (!put_concept(loan)) return false;
    for (const LoanClassRow& c :
         {LoanClassRow{"LI", "Libre inversión", "1200", ""},
          LoanClassRow{"VI", "Vivienda", "1200", ""}, LoanClassRow{"ED", "Educación", "1200", ""},
          LoanClassRow{"CA", "Calamidad doméstica", "1200", ""}}) {
        if (!put_loan_class(c)) return false;
    }
    return true;
}

bool make_deduction_rows() {
    // Voluntary pension and AFC contributions as reported: exempt income of the withholding
    // within their caps (art. 126-1 and 126-4 of the tax statute).
    if (!put_concept({"1003", "Aporte voluntario a pensión", "2", "LQ003", ""}) ||
        !put_concept({"1004", "Ahorro en cuenta AFC", "2", "LQ003", ""})) {
        return false;
    }
    for (const char* code : {"1003", "1004"}) {
        if (!put_grouping({"RFAV", code, "Aportes voluntarios exentos"})) return false;
    }
    return true;
}

bool make_garnishment_rows() {
    // An ordinary garnishment: the share the order names of the garnishable pay above the
    // legal minimum wage, never more than a fifth of it (art. 154 and 155 CST); one for
    // alimony: of the whole garnishable pay, up to half of it (art. 156).
    if (!put_concept({"1400", "Embargo judicial", "2", "LQ027", ""}) ||
        !put_concept({"1401", "Embargo por alimentos", "2", "LQ027", ""})) {
        return false;
    }
    const std::vector<ConceptVariableRow> garnishment = {
        {"1400", "NO", "NO", "Agrup_Cpt_BA", "EMBA", "Alfanumerica", "Devengos embargables"},
        // The legal minimum wage is not garnishable, in proportion to the basic salary's
        // hours of the period against the month's.
        {"1400", "NO", "NO", "MnjNoEmb", "S", "Alfanumerica", "Inembargable en salarios mínimos"},
        {"1400", "NO", "NO", "SalariosTope", "Legal", "Alfanumerica", "Salario mínimo legal"},
        {"1400", "NO", "NO", "NSalTope", "1", "Numerica", "Un salario mínimo"},
        {"1400", "NO", "NO", "AgrupTiempo", "BASI", "Alfanumerica", "Horas del periodo"},
        {"1400", "NO", "NO", "NoEmbProp", "P", "Alfanumerica", "Proporcional al tiempo"},
        {"1400", "NO", "NO", "TiempoTope", "210", "Numerica", "Horas del mes"},
        {"1400", "NO", "NO", "PorcMaxLey", "20", "Numerica", "Una quinta parte (art. 155 CST)"},
        {"1401", "NO", "NO", "Agrup_Cpt_BA", "EMBA", "Alfanumerica", "Devengos embargables"},
        {"1401", "NO", "NO", "PorcMaxLey", "50", "Numerica", "La mitad (art. 156 CST)"},
    };
    for (const ConceptVariableRow& v : garnishment) {
        if (!put_concept_variable(v)) return false;
    }
    for (const char* code : {"0001", "0030", "0031", "0032", "0060", "0101", "0102", "0103"}) {
        if (!put_grouping({"EMBA", code, "Devengos embargables"})) return false;
    }
    return true;
}

bool make_catalogue_rows() {
    return make_hour_rows() && make_incapacity_rows() && make_commission_rows() &&
           make_vacation_rows() && make_advance_rows() && make_food_ticket_rows() &&
           make_loan_rows() && make_deduction_rows() && make_garnishment_rows();
}

}  // namespace demo
