// The merge-field engine's working storage and common routines, shared by its field
// providers (one source per family). Internal to the documents subsystem.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/average.h"
#include "common/documents.h"
#include "runtime/dates.h"
#include "runtime/table.h"

namespace rt {
class Report;
}

namespace documents {

// One call of the engine: its arguments, its working storage (created afresh per call) and
// one method per field provider.
struct MergeEngine {
    // The call's arguments.
    std::string CODIGO;  // table code, as given
    std::string CAMPO;   // field name, as given
    std::string OPCION;  // format option; a "MAS%n%" option is cut to "MAS" for the call
    std::uint8_t TRAZA = 0;

    // Working storage.
    std::string RESULTADO;  // at most 1,000 characters
    std::uint8_t ENCONTRADO = 0;
    std::string VALOR;  // the raw value: a date's day number, an amount as plain number
    std::int32_t DIAS_MAS = 0;
    std::string DTS_ESTRUCTURA, DTS_ELEMENTO;
    PrsGroup PRS;
    // Work values of the employee and salary-history providers.
    std::int32_t TOPE_DIAS_PRUEBA = 0;
    double HORAS_PERIODO = 0;
    double HORAS_ASIGNADAS = 0;
    std::int32_t SIN_HSL = 0;
    std::string CPT_SALPRO;
    double SALARIO_PROMEDIO = 0;
    // The payment coupon of a receipt's barcode.
    CouponGroupIds PCT;
    // The loan receipt and rate fields' work values.
    std::string ULT_RECIBO;
    double ULT_FECHA = 0;
    std::string MONEDA;
    double TASA = 0;
    // Keys one provider hands to another: the identity-document class, the position, the
    // outside company and the reason for leaving of an applicant's background.
    std::string CLASE_DCTO, CARGO, EMPRESA, MOT_RETIRO;
    // The association provider's option as its list of up to ten codes.
    std::array<std::string, 10> CODIGOS_ASE;
    // The report whose text control breaks a job description into display lines; made for
    // every call by the engine.
    rt::Report* CUSTRPT = nullptr;

    std::string run();

    // Common routines.
    void VERIFICAR_ENCONTRADO();
    void AJUSTAR_IZQUIERDA();
    void FORMATO_FECHA();
    void FORMATO_MONTO();
    void DESCRIPCION_DTS();

    // The field name compared, upper-cased and clipped, with `name` upper-cased.
    bool field_is(std::string_view name) const;
    // The format option, clipped and upper-cased.
    std::string option_upper() const;
    // A matched field: a text into VALOR and RESULTADO; a number as plain text into both;
    // a date as its day number into VALOR, its "dd.mm.yyyy" text into RESULTADO, then
    // FORMATO_FECHA.
    void found_text(std::string_view text);
    void found_result(std::string_view text);  // RESULTADO only
    void found_number(double v);
    void found_date(rt::Date d);
    // An amount written by its picture, or in words (MONTOESC with `currency`) when the
    // option holds "LETRAS".
    void found_amount(double v, std::string_view picture, std::string_view currency);
    // A number as the picture writes it, into VALOR and RESULTADO; no words.
    void found_picture(double v, std::string_view picture);
    // An amount as a whole number in VALOR, then FORMATO_MONTO: "N15.2", or words without a
    // currency with "LETRAS".
    void found_whole_amount(double v);
    // The employee's rows of `table` narrowed by the policy's rule in PLX's buffer: " AND "
    // and the rule rebuilt as a condition over the table's own columns, added to `sql`;
    // false, with a blank result, a trace line and a counted failure, when the rule is
    // refused. The rule is traced when the call asked for a trace.
    bool add_policy_rule(const rt::Table& table, std::string& sql);
    // The words that agree with the person's sex ("LetraSexo", "Trato" and its article and
    // ending), when the field is one of them; false otherwise.
    bool found_gender(bool woman);
    // The trace line " empleado ... Resultado ..." when the call asked for a trace.
    void trace_result() const;
    // A quotient whose divisor may be 0: then 0 and one trace line naming the field and the
    // employee.
    double divide(double numerator, double divisor) const;

    // Providers.
    void RELACION_EMP();
    void RELACION_HSL();
    void RELACION_CTB();
    void RELACION_OFI();
    void RELACION_CCO();
    void RELACION_BCO();
    void RELACION_RSI();
    void RELACION_REL();
    void RELACION_TNM();
    void RELACION_CNM();
    void RELACION_ARE();
    void RELACION_DPT();
    void RELACION_CIU();
    void RELACION_DEE();
    void RELACION_RFM();
    void RELACION_CMP();
    void RELACION_APE();
    void RELACION_EMR();
    void RELACION_ECNC();
    void RELACION_VSY();
    void RELACION_CCF();
    void RELACION_BCU();
    void RELACION_INSC();
    void RELACION_EMPF();
    void RELACION_MSP();
    void RELACION_PMCC();
    void RELACION_PMCD();
    void RELACION_PCPR();
    void RELACION_MSPS();
    void RELACION_MSPG();
    void RELACION_HIP();
    void RELACION_MNDC();
    void RELACION_VAC();
    void RELACION_CES();
    void RELACION_MLQ();
    void RELACION_DTS();
    void RELACION_PTOM();
    void RELACION_PTLQ();
    void RELACION_CPR();
    // Recruitment: the selection process, the applicant and the applicant's background.
    void RELACION_SSL();
    void RELACION_PSL();
    void RELACION_CSL();
    void RELACION_SPV();
    void RELACION_SPE();
    void RELACION_SPEV();
    void RELACION_SOL();
    void RELACION_DCT();
    void RELACION_ESR();
    void RELACION_ITT();
    void RELACION_TET();
    void RELACION_EHA();
    void RELACION_HAB();
    void RELACION_EXL();
    void RELACION_RFP();
    void RELACION_MTR();
    void RELACION_EPRX();
    void RELACION_OFX();
    // Training and job descriptions.
    void RELACION_EHC();
    void RELACION_OID();
    void RELACION_IDD();
    void PARTIR_TEXTO_OID();
    // Associations.
    void RELACION_ASE();
    void LISTA_OPCION_ASE();
    void VALORES_ASE();
    // Hourly contracts.
    void RELACION_EMPH();
    void RELACION_EMPM();
    void RELACION_EMPP();
    // Payment orders and dated documents.
    void RELACION_CIG();
    void RELACION_DCPT();
    // Affiliations, employee variables, groupings, funds and generic tables.
    void RELACION_ESE();
    void RELACION_EMV();
    void RELACION_OGR();
    void RELACION_FEM();
    void RELACION_WAD();
    // An identity document as documents print it: grouped by its number of digits, as it is
    // stored when it has letters or more than eleven digits; blank when blank.
    void FORMATO_DOCTO(std::string_view document);
    // The rate of MONEDA on the rate date of the period in CPR's buffer (the current
    // period's when it has none), into TASA; 0 when that day has none.
    void TASA_DIA_MONEDA();

    // The employee provider's computed fields.
    void HORAS_PERIODO_();
    void HORAS_ASIGNATURAS();
    // The average salary of documents for the concept in CPT_SALPRO, into SALARIO_PROMEDIO.
    void SALARIO_PROMEDIO_();
    // The salary-history provider's routines.
    double LEER_SALARIO_ANTERIOR();
    double SUMAR_ASIGNATURAS(std::string_view grouping = {});
    double LEER_FACTOR_ASIGNATURA();
    double SUMAR_FLEXIBLE();
    // The loan providers' routines: what was paid of a concept (or of the concepts that are
    // none of the class's four) on receipts whose period meets GLO.F_ID..GLO.F_FD; the
    // receipt's lines of a concept (mode 1 the instalments, or the payments with `paid`; 2
    // the rates; 3 the currency into `currency`); the greatest receipt number and latest
    // receipt date of the mortgage; the first rate of the month of GLO.F_ID of MONEDA.
    double SUMAR_PAGADO_PERIODO(std::string_view concept_code, bool others);
    double SUMAR_CUOTA_RECIBO(std::string_view receipt, int mode, bool paid,
                              std::string_view concept_code, std::string* currency = nullptr);
    void ULTIMO_RECIBO_HIP();
    void TASA_MES_MONEDA();
    // The coupon of the receipt in PMCC's buffer into PCT; false, with a trace line and a
    // counted failure, when the receipt has no number or its period no date.
    bool coupon_of_receipt();
};

// The month before a period's month as two digits ("N02"): January's is December ("12");
// a blank month stays blank.
std::string month_before(std::string_view month);

// The picture of an identity document of `digits` digits: grouped by points in threes from
// seven to ten digits, five and six parted by a hyphen for eleven, and thousands for fewer.
std::string_view document_pattern(std::size_t digits);

// The table codes in the order the engine tries them, each with whether a provider answers
// it.
std::vector<std::pair<std::string_view, bool>> dispatch_table();

}  // namespace documents
