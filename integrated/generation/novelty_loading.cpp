// The employee's social-security novelties of the month (suspensions, illness, maternity
// and paternity, vacations and paid leaves, occupational-risk incapacities) read into one
// interval each, with its days, base value, kind, parafiscal share, the percentages the
// entities recognise and the part that leaves the risk base; and their totals for the line.
#include <string>
#include <string_view>

#include "common/contributions.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

// The share of an unpaid leave's salary that contributes to pension, as the return's year
// sets it for the self-assessment; a year without a value owes no pension on the days.
double leave_pension_share(std::string_view year) {
    // GLO.ANO is lent to LEERVSV for this one read and put back at once, so code that uses the
    // global year afterwards still finds its own.
    const std::string saved = GLO.ANO.str();
    GLO.ANO = std::string(year);
    const std::string value = rt::clip(LEERVSV(
        "Autol:SLNPension", 0, "Porcentaje licencia no remunerada en pension", "Numerica", ""));
    GLO.ANO = saved;
    const double share = value.empty() ? 0 : rt::to_number(value);
    // A share outside 0 to 100 counts as no share and is not brought to the nearest limit: 120
    // gives 0, not 100.
    return share >= 0 && share <= 100 ? share : 0;
}

// The pension share a leave's line declares: 75 is the employer's 12 % alone (as the
// novelty's letter "E" says), 0 no pension on the days, any other share the whole rate.
std::int32_t leave_line_pension_share(double share, const std::string& letter) {
    // The letter is tested first, so an "E" yields 75 even when the year's share is 0. It must
    // arrive in upper case, as GRABAR_QSLN passes it. Without the letter, a share of 50 yields
    // 100.
    if (letter == "E" || rt::same_decimal(share, 75)) return 75;
    return rt::same_decimal(share, 0) ? 0 : 100;
}

}  // namespace

namespace {

// Lets a setting be compared with a literal whatever its case or padding.
std::string upper_clip_novelty_loading(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

}  // namespace

// The codes and the order go into the text as they come, so the caller quotes each code with
// FNSQLFMT beforehand. SERSF is likewise placed whole inside its IN list. With calendar false the
// rows of every CNSCAT of the month are taken.
std::string Wingenmua17::novelty_statement(const std::string& codes, bool calendar,
                                           const std::string& order) const {
    return "SELECT * FROM NVS  WHERE  NVS.ANO = " + FNSQLFMT(VAR.ANO_A) + " AND " +
           " NVS.MES = " + FNSQLFMT(VAR.MES_M) +
           (calendar ? " AND  NVS.CNSCAT = " + FNSQLFMT(VAR.CNSCAT) : std::string()) + " AND " +
           " NVS.SERVICIO IN (" + rt::clip(SERSF) + ") AND " +
           " NVS.SUCURSAL = " + FNSQLFMT(MUA.SUCURSAL) + " AND " +
           " NVS.EMPLEADO = " + FNSQLFMT(MUA.EMPLEADO) + " AND " + " NVS.COD_NOVEDAD IN (" + codes +
           ")" + " ORDER BY " + order;
}

// Works in two passes. The first copies the rows of NVS into QSLN1 and adds up days by kind; the
// second turns each copy into an entry of QSLN. The passes can't be merged, because spreading a
// carried value needs the full day total of its kind before the first novelty is valued.
void Wingenmua17::GRABAR_QSLN() {
    rt::OpenedHere nvs(NVS);
    DIA_SLN = DIA_OTR = DIA_TOT = DIA_PAR = 0;
    VAL_SLN = VAL_OTR = VAL_TOT = VAL_PAR = 0;
    APLICACAJA = "0";
    TOTALIGE = TOTALLMA = TOTALARL = 0;
    NRONVS = 0;
    DIA_ARL = DIA_ARL1 = 0;
    VAL_ARL = VAL_ARL1 = 0;
    DIASSLN = 0;
    // Both queues are emptied before the query, so a failed or empty read leaves no entries from
    // an earlier call, and the totals stay at the zeros set above.
    QSLN.free();
    QSLN1.free();
    const double pension_share = leave_pension_share(VAR.ANO_A.clip());

    const std::string SLN = PSS.NOVED_SLN.clip(), IGE = PSS.NOVED_IGE.clip(),
                      LMA = PSS.NOVED_LMA.clip(), VAC = PSS.NOVED_VAC.clip(),
                      IRP = PSS.NOVED_IRP.clip(), ARP = PSS.NOVED_ARP.clip();
    SQL = novelty_statement(FNSQLFMT(SLN) + "," + FNSQLFMT(IGE) + "," + FNSQLFMT(LMA) + "," +
                                FNSQLFMT(VAC) + "," + FNSQLFMT(IRP) + "," + FNSQLFMT(ARP),
                            true, "NVS.F_INI");
    debug(" GRABAR_QSLN " + SQL);
    if (!NVS.send_sql(SQL)) {
        ERROR_SQL();
        return;
    }
    long pass = 0;
    while (NVS.next()) {
        if (!WEB) event_pass(pass);
        // The whole row is kept because the second pass works after the cursor has ended and
        // overwrites the fields of NVS.
        QSLN1.buffer.NVS = NVS.snapshot();
        QSLN1.add();
        const std::string code = NVS.COD_NOVEDAD.clip();
        debug(" GRABAR_QSLN QSLN1 " + code + " SALARIO " + rt::num_text(NVS.SALARIO) + " VALOR " +
              rt::num_text(NVS.VALOR) + " DIAS " + std::to_string(NVS.DIAS));
        // Suspensions and vacations have no total here, as no carried day count is corrected from
        // them. The two risk codes share one.
        if (code == IGE) {
            TOTALIGE += NVS.DIAS;
        } else if (code == LMA) {
            TOTALLMA += NVS.DIAS;
        } else if (code == IRP || code == ARP) {
            TOTALARL += NVS.DIAS;
        }
    }
    // next() stops on a failure as well as at the end of the rows; only the error code tells them
    // apart.
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    if (QSLN1.records() == 0) return;

    // The carried day totals give way to the novelties' own.
    if (VALORIGE > 0 && DIASIGE > 0 && TOTALIGE != DIASIGE) {
        // With 300000 carried over 10 days and novelties adding up to 6, the divisor becomes 6, so
        // the novelties together take the whole 300000 and not 180000.
        DIASIGE = static_cast<std::int32_t>(rt::truncate(TOTALIGE));
    }
    if (VALORLMA > 0 && DIASLMA > 0 && TOTALLMA != DIASLMA) {
        DIASLMA = static_cast<std::int32_t>(rt::truncate(TOTALLMA));
    }
    if (VALORARL > 0 && DIASARL > 0 && TOTALARL != DIASARL) {
        DIASARL = static_cast<std::int32_t>(rt::truncate(TOTALARL));
    }
    MUAPORC_PENSIONOrg = MUA.PORC_PENSION;

    const std::string applies = P.Tosk4_NovApliPar.clip();
    // The setting is a string of kind letters in any order, searched case-sensitively: "SIV"
    // covers suspensions, illness and vacations.
    const auto applies_to = [&](char kind) { return applies.find(kind) != std::string::npos; };
    const bool adjust_min = P.Tosk4_AjusMinNvs.clip() == "S";
    // Passes the value through members: IBC carries it into REDONDEO_MIN_MAX and brings the result
    // back, and is then zeroed. DIAS must already hold the novelty's days, since the minimum is
    // asked for that many.
    const auto raised_to_minimum = [&](double value) {
        IBC = value;
        SALARIOIBC = value;
        IBCM = SAL_MIN = O_REDMIN("IBC", VAR.ANO_A.clip(), DIAS, DEBUG);
        REDONDEO_MIN_MAX();
        const double raised = IBC;
        IBC = 0;
        return raised;
    };
    // A carried value spread over its days, for the novelty's days.
    const auto prorate = [&](double value, std::int32_t days) {
        // A value of 300000 over 10 days gives a 4-day novelty 120000. Equal days take the value
        // undivided. Without a carried value or days, VAL_NVST keeps the novelty's own value.
        if (value > 0 && days > 0) {
            VAL_NVST = days == DIA_NVS ? value : rt::round_to(value / days * DIA_NVS, 1);
        }
    };
    const auto count = [&] {
        DIA_PAR += DIA_NVS;
        VAL_PAR += VAL_NVST;
    };

    for (long i = 1; i <= QSLN1.records(); ++i) {
        if (!QSLN1.get(i)) continue;
        // Restoring the copy also discards the salary, days and value that the previous turn wrote
        // into NVS.
        NVS.restore(QSLN1.buffer.NVS);
        const std::string code = NVS.COD_NOVEDAD.clip();
        const std::string letter = rt::upper(NVS.LETRA.clip());
        // These are members, so without the reset a novelty would inherit the percentages and
        // share of the one before it.
        module_state().CSS_RECONOCE = 0;
        CSS_RECONOCEP = 100;
        DIA_PAR1 = 0;
        VAL_PAR1 = 0;
        DIA_ARL = 0;
        VAL_ARL = 0;

        if (code == SLN) {
            DIASSLN += NVS.DIAS;
            // The month counts as 30 days: a salary of 1500000 for 10 days is 500000.
            VALORNOV = NVS.SALARIO / 30 * NVS.DIAS;
            // A recorded value equal to that proportional salary means 100 % recognised; any other
            // value is taken as 68 %.
            module_state().CSS_RECONOCE =
                rt::round_to(VALORNOV, 1) == rt::round_to(NVS.VALOR, 1) ? 100 : 68;
            CSS_RECONOCEP = leave_line_pension_share(pension_share, letter);
            TOPE_MAX_SLN();
            // Must come before raised_to_minimum, which reads DIAS.
            DIAS = NVS.DIAS;
            if (adjust_min) VALORNOV = raised_to_minimum(VALORNOV);
            DIA_SLN += NVS.DIAS;
            // Brings the recorded value back to its full base: 340000 at 68 % is 500000.
            VALORSLN1 = rt::round_to(NVS.VALOR / (module_state().CSS_RECONOCE / 100), 1);
            VALORSLN2 = rt::round_to(NVS.SALARIO / 30 * NVS.DIAS, 1);
            // The larger of the two bases wins, so a suspension recorded with value 0 still counts
            // its proportional salary.
            VALOR = VALORSLN1 >= VALORSLN2 ? VALORSLN1 : VALORSLN2;
            VAL_SLN += VALOR;
            DIA_NVS = NVS.DIAS;
            VAL_NVS = VALOR;
        } else {
            VALOR = NVS.VALOR;
            DIAS = NVS.DIAS;
            DIA_NVS = NVS.DIAS;
            if (P.Tosk4_RevisaTopeMaxNoSln.clip() == "S") {
                module_state().CSS_RECONOCE = 100;
                // The monthly salary the value implies: 800000 in 12 days is 2000000. It can only
                // raise the novelty's salary, never lower it.
                SALARIO = rt::round_to(divided(NVS.VALOR, NVS.DIAS, "GRABAR_QSLN") * 30, 1);
                if (SALARIO > NVS.SALARIO) NVS.SALARIO = SALARIO;
                TOPE_MAX_SLN();
                // Read again so that a value changed in NVS by TOPE_MAX_SLN reaches the totals.
                VALOR = NVS.VALOR;
            }
            if (adjust_min) VALOR = raised_to_minimum(VALOR);
            DIA_OTR += NVS.DIAS;
            VAL_OTR += VALOR;
            VAL_NVS = VALOR;
        }

        TIPONVS = "";
        APLI_PAR = "0";
        // The starting point for prorate, which leaves it untouched when nothing was carried.
        VAL_NVST = VAL_NVS;
        if (code == SLN) {
            TIPONVS = "S";
            if (applies_to('S')) {
                APLI_PAR = "1";
                count();
            }
            // Set outside the test: the entry records its days and value even when APLI_PAR is
            // "0", while DIA_PAR and VAL_PAR add up just the kinds that apply.
            DIA_PAR1 = DIA_NVS;
            VAL_PAR1 = VAL_NVS;
        } else if (code == IGE) {
            TIPONVS = "I";
            // Spread before the test, so the entry shows the carried value's part even if illness
            // does not apply. Maternity and risk spread theirs only when they apply.
            prorate(VALORIGE, DIASIGE);
            if (applies_to('I')) {
                APLI_PAR = "1";
                count();
            }
            DIA_PAR1 = DIA_NVS;
            VAL_PAR1 = VAL_NVST;
        } else if (code == LMA) {
            TIPONVS = "M";
            if (applies_to('M')) {
                APLI_PAR = "1";
                prorate(VALORLMA, DIASLMA);
                count();
            }
            DIA_PAR1 = DIA_NVS;
            VAL_PAR1 = VAL_NVST;
            // A paternity leave is declared as maternity's: the self-assessment's risk
            // record already leaves its days out, and its own line pays no risk.
            if (letter == "P") TIPONVS = "P";
        } else if (code == VAC) {
            TIPONVS = "V";
            // Vacations and paid leaves share one code; the letter "L" marks the leave.
            const bool leave = letter == "L";
            if (applies_to('V')) {
                if (leave) {
                    TIPONVS = "L";
                    // A leave needs both "V" and "L" in the setting to count.
                    if (applies_to('L')) {
                        prorate(VALORLIC, DIASLIC);
                        count();
                        APLI_PAR = "1";
                    }
                } else {
                    if (VALORVACT <= 0) {
                        VAL_PAR1 = VAL_NVS;
                    } else {
                        // Keeps the divisor from falling below the novelty's days. With 600000
                        // over 5 days and a novelty of 10, the part is 600000 instead of 1200000.
                        // The raised DIASVAC_T stays for the novelties that follow.
                        if (rt::upper(BaseVac.clip()) == "A" && DIASVAC_T <= DIA_NVS) {
                            DIASVAC_T = DIA_NVS;
                        }
                        VAL_PAR1 =
                            DIASVAC_T == DIA_NVS
                                ? rt::round_to(VALORVACT, 1)
                                : rt::round_to(
                                      divided(VALORVACT, DIASVAC_T, "GRABAR_QSLN") * DIA_NVS, 1);
                    }
                    DIA_PAR1 = DIA_NVS;
                    if (VAL_PAR1 <= 0) VAL_PAR1 = VAL_NVS;
                    // Added directly because count() would add VAL_NVST, which holds the novelty's
                    // own value and not the vacation part just worked out.
                    DIA_PAR += DIA_PAR1;
                    VAL_PAR += VAL_PAR1;
                    APLI_PAR = "1";
                }
                // A vacation on an accumulated base without its value drops the share.
                if (rt::upper(BaseVac.clip()) == "A" && MUA.VLR_UPC_ADIC_2 <= 0 && !leave) {
                    // The field tested is the one PROCESA_QPAR fills from VLRACU. The zeros also
                    // take away what earlier novelties had added.
                    APLI_PAR = "0";
                    DIA_PAR = 0;
                    VAL_PAR = 0;
                }
            }
            // Typed as a leave even when "V" is missing from the setting.
            if (leave) {
                TIPONVS = "L";
                DIA_PAR1 = DIA_NVS;
                VAL_PAR1 = VAL_NVST;
            }
        } else if (code == IRP || code == ARP) {
            TIPONVS = "R";
            if (applies_to('R')) {
                APLI_PAR = "1";
                prorate(VALORARL, DIASARL);
                count();
            }
            DIA_PAR1 = DIA_NVS;
            VAL_PAR1 = VAL_NVST;
        }
        if (APLI_PAR.clip() == "1") {
            APLICACAJA = "1";
            ++NRONVS;
        }

        // The entry, built in NVS's buffer: its days and value, then its salary.
        NVS.DIAS = DIA_NVS;
        NVS.VALOR = VAL_NVS;
        const std::string salary_rule = P.TOSK4_RespSalNVS.clip();
        // "S" leaves the salary to SALARIONVSINT and "R" takes the line's. Otherwise operators 1,
        // 2 and 6 derive it from the value, 500000 in 10 days giving 1500000, and the rest keep
        // the novelty's.
        if (salary_rule == "S") {
            SALARIONVSINT();
        } else if (salary_rule == "R") {
            NVS.SALARIO = MUA.SALARIO;
        } else {
            const std::string operador = upper_clip_novelty_loading(OPERADOR);
            if (operador == "1" || operador == "2" || operador == "6") {
                NVS.SALARIO = rt::round_to(divided(NVS.VALOR, NVS.DIAS, "GRABAR_QSLN") * 30, 1);
            }
        }
        // Rounded after the salary, which is derived from the unrounded value.
        NVS.VALOR = rt::round_to(NVS.VALOR, 1);
        QSLN.buffer = QslnEntry{};
        QSLN.buffer.NVS = NVS.snapshot();
        // Both ends are inclusive: 5 days from day 100 end on day 104.
        QSLN.buffer.FFINAL = NVS.F_INI.day_number() + NVS.DIAS - 1;
        QSLN.buffer.FINICIAL = NVS.F_INI.day_number();
        QSLN.buffer.TIPO_NVS = TIPONVS.str();
        QSLN.buffer.APLI_PAR = APLI_PAR.str();
        QSLN.buffer.DIAS_PAR = DIA_PAR1;
        QSLN.buffer.VALOR_PAR = VAL_PAR1;
        QSLN.buffer.RECONOCE = static_cast<std::int32_t>(rt::truncate(module_state().CSS_RECONOCE));
        QSLN.buffer.RECONOCEP = static_cast<std::int32_t>(rt::truncate(CSS_RECONOCEP));
        QSLN.buffer.DIAS_ARL = DIA_ARL;
        QSLN.buffer.VALOR_ARL = VAL_ARL;
        QSLN.add();
        debug(" GRABAR_QSLN QSLN " + code + " TIPO_NVS " + TIPONVS.clip() + " DIAS " +
              std::to_string(NVS.DIAS) + " VALOR " + rt::num_text(NVS.VALOR) + " SALARIO " +
              rt::num_text(NVS.SALARIO) + " APLI_PAR " + APLI_PAR.clip() + " DIAS_PAR " +
              std::to_string(DIA_PAR1) + " VALOR_PAR " + rt::num_text(VAL_PAR1) + " RECONOCE " +
              std::to_string(QSLN.buffer.RECONOCE));
    }
    // A cap of 0 is no cap.
    if (TOPE_MAX > 0 && VAL_SLN > TOPE_MAX) VAL_SLN = TOPE_MAX;
    // Of the totals only VAL_SLN is held to the cap; the entries in QSLN keep their own values.
    debug(" GRABAR_QSLN LOC:DIA_SLN " + std::to_string(DIA_SLN) + " LOC:VAL_SLN " +
          rt::num_text(VAL_SLN) + " LOC:DIA_OTR " + std::to_string(DIA_OTR) + " LOC:VAL_OTR " +
          rt::num_text(VAL_OTR) + " LOC:DIA_PAR " + std::to_string(DIA_PAR) + " LOC:VAL_PAR " +
          rt::num_text(VAL_PAR) + " LOC:TOPE_MAX " + rt::num_text(TOPE_MAX));
}

}  // namespace TOSK4
