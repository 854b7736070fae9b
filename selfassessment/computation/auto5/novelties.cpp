// The month's novelties of a record: loaded period by period (with the late incapacities
// of the risk service), then passed one by one: the code list, the twelve marks, the days
// and values per code, entries and retirements in date order, the rate and cap of a
// retirement or transfer, and the full-salary complement of unpaid leave.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/ctr.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"
#include "selfassessment/qirna.h"

namespace QIRNA::auto5 {

namespace {

std::string up_auto5_novelties(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// Months compared as two-digit numbers.
bool same_month(std::string_view a, std::string_view b) {
    return rt::to_whole(rt::to_number(a)) == rt::to_whole(rt::to_number(b));
}
double whole(double v) {
    return rt::round_to(v, 1);
}
// The code plays the role the parameters row gives that field (a blank role none).
bool is(std::string_view code, std::string_view role) {
    const std::string r = up_auto5_novelties(role);
    return !r.empty() && up_auto5_novelties(code) == r;
}

}  // namespace

void NvsRow::take(const NvsTable& t) {
#define QIRNA_NVS_TAKE(f) f = t.f;
    QIRNA_NVS_FIELDS(QIRNA_NVS_TAKE)
#undef QIRNA_NVS_TAKE
}

void Auto5::CARGANDO_NOVEDADES() {
    RETPDSIG = 0;
    NVSINCLMA = 0;
    const QprdEntry& period = MOD.QPRD.buffer;
    const std::string cat = FNSQLFMT(static_cast<long long>(MOD.CNSCAT));
    const std::string head =
        "SELECT NVS.CNSNVS FROM NVS  WHERE  NVS.ANO = " + FNSQLFMT(period.ANO.str()) + " AND " +
        " NVS.MES = " + FNSQLFMT(period.MES.str()) + " AND ";
    const std::string place = " NVS.EMP_SS = " + FNSQLFMT(AMA.EMP_SS.str()) + " AND " +
                              " NVS.SUCURSAL = " + FNSQLFMT(AMA.SUCURSAL.str()) + " AND " +
                              " NVS.SERVICIO = " + FNSQLFMT(AMA.SERVICIO.str()) + " AND " +
                              " NVS.EMPLEADO = " + FNSQLFMT(NVS_EMPLEADO);
    const std::string order = " ORDER BY NVS.EMPLEADO";
    std::string statement = head + " NVS.CNSCAT = " + cat + " AND " + place + order;
    // A correction form takes the month's entries and retirements of any return.
    if (up_auto5_novelties(CAT.TIPO_PLANILLA.str()) == "N")
        statement = head + place + " AND " + " (NVS.CNSCAT = " + cat + " OR " +
                    " (NVS.COD_NOVEDAD IN (" + FNSQLFMT(PSS.NOVED_ING.str()) + "," +
                    FNSQLFMT(PSS.NOVED_RET.str()) + ")))" + order;
    // The following month: only its retirements are kept, whatever return they are under.
    const bool following_month = !same_month(period.MES.str(), GLO.MES.str());
    if (following_month) statement = head + place + order;
    const auto each = [&] {
        if (rt::clip(NVS.EMPLEADO.str()) != rt::clip(NVS_EMPLEADO)) return;
        if (!same_month(NVS.MES.str(), GLO.MES.str())) {
            if (up_auto5_novelties(NVS.COD_NOVEDAD.str()) !=
                up_auto5_novelties(PSS.NOVED_RET.str()))
                return;
            if (rt::clip(ESE.ESTADO.str()).empty()) return;
            RETPDSIG = 1;
        }
        NPS.clear();
        NPS.SERVICIO = NVS.SERVICIO.str();
        NPS.COD_NOVEDAD = NVS.COD_NOVEDAD.str();
        if (!NPS.get(NPS.NPSLLAVE)) return;
        QNVS.buffer = QnvsEntry{};
        QNVS.buffer.take(NVS);
        VERINCATRAS();
        QNVS.buffer.DIAS_ATRAS = DIAS_ATRAS;
        QNVS.add();
        if (RETPDSIG == 1) sal_bas = ESE.SAL_FIJO == 2 ? ESE.SAL_REP : NVS.SALARIO;
        QNVSIR.buffer = NvsRow{};
        QNVSIR.buffer.take(NVS);
        QNVSIR.add();
    };
    // The return's novelties of the month, or all of the following month's, come from the
    // block's read (the run writes none): the same rows, a statement a block instead of one
    // a record. A correction form's month asks its own.
    if (following_month || up_auto5_novelties(CAT.TIPO_PLANILLA.str()) != "N") {
        const std::string condition =
            " NVS.ANO = " + FNSQLFMT(period.ANO.str()) + " AND " +
            " NVS.MES = " + FNSQLFMT(period.MES.str()) + " AND " +
            (following_month ? std::string() : " NVS.CNSCAT = " + cat + " AND ") +
            " NVS.EMP_SS = " + FNSQLFMT(AMA.EMP_SS.str()) + " AND " +
            " NVS.SUCURSAL = " + FNSQLFMT(AMA.SUCURSAL.str()) + " AND " +
            " NVS.SERVICIO = " + FNSQLFMT(AMA.SERVICIO.str());
        bool failed = false;
        if (const std::vector<rt::RecordSnapshot>* rows = block_novelty_rows(condition, failed)) {
            FILTRADO = statement;
            const std::vector<rt::RecordSnapshot> mine = *rows;  // each may read on
            for (const rt::RecordSnapshot& row : mine) {
                NVS.restore(row);
                rt::clear_error();
                each();
                if (ended) return;
            }
            return;
        }
        if (failed) return;
    }
    each_novelty(statement, each);
}

const std::vector<rt::RecordSnapshot>* Auto5::block_novelty_rows(const std::string& condition,
                                                                 bool& failed,
                                                                 const std::string& employee) {
    failed = false;
    const bool any_case = !employee.empty();
    const std::string code = rt::clip(any_case ? employee : NVS_EMPLEADO);
    if (!in_block(code)) return nullptr;
    // The rows by their employee's code as written, and again by the code as the database
    // compares it (case not counting): one read gives both.
    static constexpr std::string_view kAnyCase = "\x01";
    const std::string kept = any_case ? condition + std::string(kAnyCase) : condition;
    auto found = block_novelties.find(kept);
    if (found == block_novelties.end()) {
        // The pass comes to its employees in the database's order of their codes, so the
        // block's are those from its first to its last: one stretch of the index after the
        // place's columns. A list of the codes instead was planned as a filter over all of
        // the place's novelties, each row compared with every code. The rows of codes of
        // the stretch outside the block are left out.
        FILTRADO = "SELECT * FROM NVS  WHERE " + condition +
                   " AND  NVS.EMPLEADO >= " + FNSQLFMT(ahead->block_first()) +
                   " AND  NVS.EMPLEADO <= " + FNSQLFMT(ahead->block_last()) +
                   " ORDER BY NVS.EMPLEADO, NVS.CNSNVS";
        debug(" NVS LOC:FILTRADO " + FILTRADO);
        if (ERROR_SQL(NVS.send_sql(FILTRADO))) {
            failed = true;
            return nullptr;
        }
        std::set<std::string> block_any_case;
        for (const std::string& c : ahead->block()) block_any_case.insert(rt::upper(c));
        std::map<std::string, std::vector<rt::RecordSnapshot>> rows, rows_any_case;
        while (NVS.next()) {
            std::string written = rt::clip(NVS.EMPLEADO.str());
            std::string compared = rt::upper(written);
            if (block_any_case.count(compared) == 0) continue;
            rt::RecordSnapshot row = NVS.snapshot();
            if (ahead->block().count(written) > 0) rows[std::move(written)].push_back(row);
            rows_any_case[std::move(compared)].push_back(std::move(row));
        }
        if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) {
            failed = true;
            return nullptr;
        }
        block_novelties[condition] = std::move(rows);
        block_novelties[condition + std::string(kAnyCase)] = std::move(rows_any_case);
        found = block_novelties.find(kept);
    }
    static const std::vector<rt::RecordSnapshot> none;
    const auto mine = found->second.find(any_case ? rt::upper(code) : code);
    return mine == found->second.end() ? &none : &mine->second;
}

void Auto5::VERINCATRAS() {
    if (up_auto5_novelties(P.MnjIncAtras) != "S") return;
    if (!same_month(NVS.MES.str(), GLO.MES.str())) return;
    DIAS_ATRAS = NVS.DIAS;
    if (up_auto5_novelties(MOD.SERSF.str()).empty()) return;
    if (up_auto5_novelties(MOD.SERRP.str()) != up_auto5_novelties(NVS.SERVICIO.str())) return;
    const std::string code = rt::clip(NVS.COD_NOVEDAD.str());
    const bool risk =
        code == rt::clip(PSS.NOVED_IRP.str()) || code == rt::clip(PSS.NOVED_ARP.str());
    if (!risk && code != rt::clip(PSS.NOVED_IGE.str()) && code != rt::clip(PSS.NOVED_LMA.str()))
        return;
    // On the health service a risk incapacity is reported as a general one.
    const std::string health_code = risk ? rt::clip(PSS.NOVED_IGE.str()) : code;
    NVSINCLMA = 1;
    const QprdEntry& period = MOD.QPRD.buffer;
    FILTRADO = "SELECT NVS.DIAS FROM NVS  WHERE  NVS.ANO = " + FNSQLFMT(period.ANO.str()) +
               " AND " + " NVS.MES = " + FNSQLFMT(period.MES.str()) + " AND " +
               " NVS.CNSCAT = " + FNSQLFMT(static_cast<long long>(MOD.CNSCAT)) + " AND " +
               " NVS.SERVICIO = " + FNSQLFMT(MOD.SERSF.str()) + " AND " +
               " NVS.SUCURSAL = " + FNSQLFMT(NVS.SUCURSAL.str()) + " AND " +
               " NVS.EMPLEADO = " + FNSQLFMT(NVS_EMPLEADO) + " AND " +
               " NVS.COD_NOVEDAD = " + FNSQLFMT(health_code) + " AND " +
               " NVS.N_INCEG = " + FNSQLFMT(NVS.N_INCEG.str()) + " AND " +
               " NVS.N_LICMAT = " + FNSQLFMT(NVS.N_LICMAT.str()) + " ORDER BY NVS.EMPLEADO";
    debug(" VERINCATRAS " + FILTRADO);
    WDUM.clear();
    if (ERROR_SQL(WDUM.send_sql(FILTRADO))) return;
    while (WDUM.next())
        DIAS_ATRAS = static_cast<std::int32_t>(rt::to_whole(rt::to_number(WDUM.C1.str())));
    if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) return;
    if (DIAS_ATRAS != QNVS.buffer.DIAS) INCATRAS = 1;
}

void Auto5::ProcesaQNVS() {
    QNVSSALRIO = 0;
    const long rows = QNVS.records();
    for (long i = 1; i <= rows; ++i) {
        QNVS.get(i);
        NPS.clear();
        NPS.SERVICIO = rt::clip(QNVS.buffer.SERVICIO.str());
        NPS.COD_NOVEDAD = rt::clip(QNVS.buffer.COD_NOVEDAD.str());
        if (!NPS.get(NPS.NPSLLAVE)) continue;
        proces_nv();
        if (ended) return;
    }
}

void Auto5::proces_nv() {
    QnvsEntry& row = QNVS.buffer;
    const std::string code = rt::clip(row.COD_NOVEDAD.str());
    debug(" proces_nv " + row.EMPLEADO.str() + " " + code + " DIAS " + rt::num_text(row.DIAS) +
          " VALOR " + rt::num_text(row.VALOR) + " COLUMNA " + rt::num_text(NPS.COLUMNA));
    const bool sln = is(code, PSS.NOVED_SLN.str());
    const bool ret = is(code, PSS.NOVED_RET.str());
    const bool irp = is(code, PSS.NOVED_IRP.str()), arp = is(code, PSS.NOVED_ARP.str());
    const bool next_month_retirement = RETPDSIG == 1 && ret;
    if (ESE.SAL_FIJO == 2 && !sln) row.SALARIO = ESE.SAL_REP;

    if (nv <= 20) {
        bool listed = false;
        for (int i = 0; i < nv && i < 20; ++i)
            if (rt::clip(cn_v[i]) == code) listed = true;
        if (!listed && !next_month_retirement) {
            cn_v[nv - 1] = std::string(rt::first_chars(code, 3));
            ++nv;
        }
    }

    PONERX = 1;
    if (INCATRAS == 1 &&
        (irp || arp || is(code, PSS.NOVED_IGE.str()) || is(code, PSS.NOVED_LMA.str())) &&
        row.DIAS == 0)
        PONERX = 0;
    if (PONERX == 1 && !irp && !arp && !next_month_retirement) {
        LETRA = "X";
        if (ret) REVISAR_RET();
        if (ended) return;
        if (NPS.COLUMNA >= 1 && NPS.COLUMNA <= 12) {
            NOVEDAD[static_cast<std::size_t>(NPS.COLUMNA - 1)] = LETRA.empty() ? ' ' : LETRA[0];
        } else if (NPS.COLUMNA > 12) {
            add_message("Revise Columnas en NPS  " + ESV.EMP_SS.str() + " " + ESV.SUCURSAL.str() +
                        " " + ESV.SERVICIO.str() + " " + row.EMPLEADO.str() + " " + code);
        }
    }

    if (is(code, PSS.NOVED_ING.str())) {
        ++ning;
        dias_ing += row.DIAS;
        cod_novedad = rt::clip(PSS.NOVED_ING.str());
        fnovedad = row.F_INI.day_number();
        CREA_QNVSINGRET();
    }
    if (ret && same_month(row.MES.str(), GLO.MES.str())) {
        if (nret == 0) {
            sal_bas = row.SALARIO;
            cot_volaf = row.COT_VOLAF;
            cot_volap = row.COT_VOLAP;
        } else {
            sal_bas += row.SALARIO;
            cot_volaf += row.COT_VOLAF;
            cot_volap += row.COT_VOLAP;
        }
        dias_ret += row.DIAS;
        ++nret;
        ARP_();
        cod_novedad = rt::clip(PSS.NOVED_RET.str());
        fnovedad = row.F_INI.day_number();
        CREA_QNVSINGRET();
    }
    if (is(code, PSS.NOVED_TDA.str())) {
        if (dias_tda == 0) {
            sal_bas = row.SALARIO;
            cot_volaf = row.COT_VOLAF;
            cot_volap = row.COT_VOLAP;
        } else {
            sal_bas += row.SALARIO;
            cot_volaf += row.COT_VOLAF;
            cot_volap += row.COT_VOLAP;
        }
        dias_tda += row.DIAS;
        ARP_();
    }
    if (irp) {
        dias_irp += row.DIAS;
        valor_irp += row.VALOR;
        diasAtras_IRP += row.DIAS_ATRAS;
    }
    if (arp) {
        dias_arp += row.DIAS;
        valor_arp += row.VALOR;
        diasAtras_ARP += row.DIAS_ATRAS;
    }
    if (is(code, PSS.NOVED_VSP.str())) {
        // VALOR carries the new salary and DIAS its days.
        VPS = 1;
        const double before = row.SALARIO;
        if (dias_c == 0) {
            dias_c = row.DIAS;
            stotal = row.VALOR * row.DIAS;
            row.SALARIO = row.VALOR;
        } else {
            stotal += row.VALOR * row.DIAS;
            dias_c += row.DIAS;
        }
        if (row.SALARIO > QNVSSALRIO) {
            ult_sal = before;
            QNVSSALRIO = row.SALARIO;
        }
    }
    if (is(code, PSS.NOVED_VST.str())) valor_vst += row.VALOR;
    if (is(code, P.NovedadNS)) valor_nsal += row.VALOR;
    if (is(code, P.NovedadVT)) valor_vt += row.VALOR;
    if (is(code, P.NovedadVE)) valor_ve += row.VALOR;
    if (sln) {
        dias_sln += row.DIAS;
        valor_sln += row.VALOR;
        SLN_75_68();
    }
    if (is(code, PSS.NOVED_IGE.str())) {
        dias_ige += row.DIAS;
        valor_ige += row.VALOR;
        N_INCEG = row.N_INCEG.str();
        diasAtras_Ige += row.DIAS_ATRAS;
    }
    if (is(code, PSS.NOVED_LMA.str())) {
        if (rt::clip(row.LETRA.str()) == "P") {
            dias_lmaP += row.DIAS;
            Valor_lmaP += row.VALOR;
        } else {
            dias_lma += row.DIAS;
            valor_lma += row.VALOR;
        }
        N_LICMAT = row.N_LICMAT.str();
        diasAtras_lma += row.DIAS_ATRAS;
    }
    if (is(code, PSS.NOVED_VAC.str())) {
        dias_vac += row.DIAS;
        valor_vac += row.VALOR;
    }
    if (is(code, PSS.NOVED_AVP.str())) valor_avp += row.VALOR;
}

void Auto5::CREA_QNVSINGRET() {
    QNVSINGRET.buffer = QnvsingretEntry{};
    QNVSINGRET.buffer.F_INI = static_cast<std::int32_t>(rt::to_whole(fnovedad));
    QNVSINGRET.buffer.COD_NOVEDAD = rt::clip(cod_novedad);
    QNVSINGRET.buffer.SAL_NOVEDAD = QNVS.buffer.SALARIO;
    QNVSINGRET.buffer.DIAS_NOVEDAD = QNVS.buffer.DIAS;
    QNVSINGRET.add_sorted(
        [](const QnvsingretEntry& a, const QnvsingretEntry& b) { return a.F_INI < b.F_INI; });
}

void Auto5::REVISAR_RET() {
    RET_SF.clear();
    RET_RP.clear();
    RET_PE.clear();
    NRONOV = 0;
    const std::string statement =
        "SELECT NVS.CNSNVS FROM NVS  WHERE  NVS.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
        " NVS.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
        " NVS.CNSCAT = " + FNSQLFMT(static_cast<long long>(MOD.CNSCAT)) + " AND " +
        " NVS.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_RET.str()) + " AND " +
        " NVS.EMPLEADO = " + FNSQLFMT(QNVS.buffer.EMPLEADO.str()) + " AND " +
        " NVS.SUCURSAL = " + FNSQLFMT(QNVS.buffer.SUCURSAL.str()) + " ORDER BY NVS.SERVICIO";
    const std::string health = up_auto5_novelties(MOD.SERSF.str()),
                      risks = up_auto5_novelties(MOD.SERRP.str()),
                      pension = up_auto5_novelties(MOD.SERPE.str());
    const auto each = [&] {
        yield_every_hundred(retirement_rows);
        // "Occurs in" the comma-separated lists: a substring test.
        const std::string service = up_auto5_novelties(NVS.SERVICIO.str());
        if (health.find(service) != std::string::npos) RET_SF = "X";
        if (risks.find(service) != std::string::npos) RET_RP = "X";
        if (pension.find(service) != std::string::npos) RET_PE = "X";
        ++NRONOV;
    };
    // The month's retirements of the branch for the block's employees in one read (the run
    // writes none), each employee's in their services' order as the statement gives them.
    const std::string condition = " NVS.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
                                  " NVS.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
                                  " NVS.CNSCAT = " + FNSQLFMT(static_cast<long long>(MOD.CNSCAT)) +
                                  " AND " + " NVS.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_RET.str()) +
                                  " AND " +
                                  " NVS.SUCURSAL = " + FNSQLFMT(QNVS.buffer.SUCURSAL.str());
    bool failed = false;
    const std::string employee = rt::clip(QNVS.buffer.EMPLEADO.str());
    if (const std::vector<rt::RecordSnapshot>* rows =
            block_novelty_rows(condition, failed, employee)) {
        FILTRADO = statement;
        const rt::RecordSnapshot before = NVS.snapshot();
        const std::vector<rt::RecordSnapshot> mine = *rows;
        std::vector<std::string> services;
        for (const rt::RecordSnapshot& row : mine) {
            NVS.restore(row);
            services.push_back(up_auto5_novelties(NVS.SERVICIO.str()));
        }
        std::vector<std::size_t> order(mine.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return services[a] < services[b]; });
        for (const std::size_t i : order) {
            NVS.restore(mine[i]);
            each();
        }
        if (order.empty()) NVS.restore(before);
        rt::clear_error();
    } else if (!failed) {
        each_novelty(statement, each);
    }
    // A retirement only on the pension service is marked "P".
    if (!RET_PE.empty() && NRONOV == 1) LETRA = "P";
    debug(" REVISAR_RET " + RET_SF + "/" + RET_RP + "/" + RET_PE + " NRONOV# " +
          rt::num_text(NRONOV) + " LETRA " + LETRA);
}

void Auto5::rate_and_cap() {
    tarifa = rt::round_to(ESV.APORTE > 0 ? ESV.APORTE : SER.APORTE, 0.001);
    if (SER.TOPEMAXAPORT > 0) {
        SERTOPEMAXAPORT = SER.TOPEMAXAPORT * VSY.SAL_MIN_LEGA;
        TOPEMAX = SERTOPEMAXAPORT;
    }
    if (ESV.TOPEMAXAPORT > 0) {
        ESVTOPEMAXAPORT = ESV.TOPEMAXAPORT * VSY.SAL_MIN_LEGA;
        TOPEMAX = ESVTOPEMAXAPORT;
    }
}

void Auto5::ARP_() {
    rate_and_cap();
    if (ARP == 0) return;
    // A novelty that names no work centre leaves the affiliation's, as a record without
    // novelties has it: its rate, and the centre the return declares.
    std::string centre = rt::clip(QNVS.buffer.CODIGO_CT.str());
    if (centre.empty()) centre = rt::clip(ESE.CODIGO_CT.str());
    CTR.clear();
    CTR.CODIGO_CT = centre;
    if (!CTR.get(CTR.CTRLLAVE)) CTR.clear();
    codigo_ct = centre;
    if (CTR.APORTE > 0) tarifa = rt::round_to(CTR.APORTE, 0.001);
    debug(" ARP_ loc:tarifa " + rt::num_text(tarifa) + " LOC:TOPEMAX " + rt::num_text(TOPEMAX) +
          " loc:codigo_ct " + codigo_ct);
}

void Auto5::SLN_75_68() {
    qnvsvalorD = 0;
    const std::string kind = rt::clip(SER.TIPO.str());
    if (kind != "P" && kind != "S") return;
    const QnvsEntry& row = QNVS.buffer;
    // The reported value is the year's share of the salary of the leave's days on the
    // service (by default none on pension and 68 % on health).
    const double share = (kind == "P" ? P.SLNPension : P.SLNSalud) / 100;
    qnvsvalor = whole(row.SALARIO / 30.0 * row.DIAS * share);
    qnvsvalorD = whole(row.SALARIO / 30.0 * share);
    difnvs = std::fabs(qnvsvalor - row.VALOR);
    if (difnvs <= 1.0) {
        qnvsvalorCom = whole(row.SALARIO / 30.0 * row.DIAS);
    } else if (rt::day_of(row.F_INI) + row.DIAS - 1 == 30 && qnvsvalorD == difnvs) {
        // The leave ends on day 30 and the reported value includes day 31.
        qnvsvalorCom = whole(row.SALARIO / 30.0 * (row.DIAS + 1));
    } else {
        // Neither rule: the row's complement is its own value, never another row's.
        qnvsvalorCom = row.VALOR;
        trace(" SLN_75_68 licencia no remunerada sin regla de su porcentaje (" +
              rt::num_text(share * 100) + " %), sin complemento: empleado " +
              rt::clip(row.EMPLEADO.str()) + " servicio " + rt::clip(row.SERVICIO.str()) +
              " dias " + rt::num_text(row.DIAS) + " valor " + rt::num_text(row.VALOR));
    }
    valor_slnCom += qnvsvalorCom - row.VALOR;
    if (valor_slnCom <= 0) valor_slnCom = 0;
    debug(" SLN_75_68 qnvsvalor$ " + rt::num_text(qnvsvalor) + " difnvs$ " + rt::num_text(difnvs) +
          " qnvsvalorCom$ " + rt::num_text(qnvsvalorCom) + " valor_slnCom$ " +
          rt::num_text(valor_slnCom));
}

}  // namespace QIRNA::auto5
