// The payroll posting of `nomina post`: the periods chosen, the locks held, the posting
// run as the web host asks it, and its summary.
#include "host/post_command.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/cbt.h"
#include "data/tables/cpr.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "host/help.h"
#include "host/output.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace host {

namespace {

constexpr const char* kKey = "demla:WicContMLQ";

bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string amount(double v) {
    return money(v);
}

int storage(std::ostream& err) {
    err << "nomina: error de almacenamiento: " << rt::error_text() << " " << rt::driver_message()
        << "\n";
    return 5;
}

std::string two(const std::string& m) {
    return m.size() == 1 ? "0" + m : m;
}

}  // namespace

bool check_post_options(const PostOptions& o, std::string& why) {
    if (!o.year.empty() && (o.year.size() != 4 || !all_digits(o.year))) {
        why = "--ano-contable debe ser un año de cuatro cifras: \"" + o.year + "\"";
        return false;
    }
    if (!o.month.empty()) {
        const long m = all_digits(o.month) ? static_cast<long>(rt::to_number(o.month)) : 0;
        if (m < 1 || m > 12) {
            why = "--mes-contable debe ser un mes de 1 a 12: \"" + o.month + "\"";
            return false;
        }
    }
    if (o.handling != "1" && o.handling != "2" && o.handling != "3") {
        why = "--manejo-comprobante debe ser 1, 2 o 3: \"" + o.handling + "\"";
        return false;
    }
    if (o.handling != "3" && rt::trim(o.voucher).empty()) {
        why = "--manejo-comprobante " + o.handling + " necesita --comprobante";
        return false;
    }
    return true;
}

int run_post(const PostOptions& o, Output& output) {
    std::ostream& out = output.text();
    std::ostream& err = output.err();
    std::string why;
    if (!check_post_options(o, why)) {
        err << "nomina: " << why << "\n";
        return 2;
    }
    const std::string year = o.year.empty() ? GLO.ANO.clip() : o.year;
    const std::string month = two(o.month.empty() ? GLO.MES.clip() : o.month);
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kKey)) {
        return output.failure("el usuario " + WEP.USUARIO.clip() + " no tiene derecho a " + kKey +
                              " en " + WEP.APLICACION.clip() +
                              " (un administrador de los derechos lo otorga con " +
                              host::whole_command(std::string("rights --grant ") + kKey) + ")");
    }
    rt::OpenedHere cbt(CBT), cpr(CPR), nom(NOM), mcn(MCN), puc(PUC), wdum(WDUM);
    if (o.handling != "3") {
        CBT.clear();
        CBT.COMPANIA = GLO.CIAUSR.clip();
        CBT.COMPROBANTE = rt::trim(o.voucher);
        if (!CBT.get(CBT.CBTLLAVE)) {
            if (rt::storage_failed()) return storage(err);
            err << "nomina: el comprobante " << rt::trim(o.voucher)
                << " no existe en los comprobantes de " << GLO.CIAUSR.clip() << "\n";
            return 2;
        }
    }

    // The periods: the one named, checked against the calendar, or every period of the month.
    GLO.QCN.free();
    GLO.QCN.buffer = QcnEntry{};
    auto add_period = [&]() {
        GLO.QCN.buffer = QcnEntry{};
        GLO.QCN.buffer.TIPO_NOM = CPR.TIPO_NOM.clip();
        GLO.QCN.buffer.CLASE_NOM = CPR.CLASE_NOM.clip();
        GLO.QCN.buffer.ANO = CPR.ANO.clip();
        GLO.QCN.buffer.MES = CPR.MES.clip();
        GLO.QCN.buffer.PERIODO = CPR.PERIODO.clip();
        GLO.QCN.buffer.ESTADO = CPR.ESTADO.clip();
        GLO.QCN.buffer.DESCRIPCION = CPR.DESCRIPCION.clip();
        GLO.QCN.buffer.F_INICIAL = CPR.F_INI;
        GLO.QCN.buffer.F_FINAL = CPR.F_FIN;
        data::add_posting_period();
    };
    if (!o.period.empty()) {
        CPR.clear();
        CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
        CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
        CPR.ANO = GLO.ANO.clip();
        CPR.MES = GLO.MES.clip();
        CPR.PERIODO = rt::trim(o.period);
        if (!CPR.get(CPR.CPRLLAVE)) {
            if (rt::storage_failed()) return storage(err);
            err << "nomina: el periodo " << GLO.TIPO_NOM.clip() << "/" << GLO.CLASE_NOM.clip()
                << " " << GLO.ANO.clip() << "-" << GLO.MES.clip() << "-" << rt::trim(o.period)
                << " no está en el calendario de nómina\n";
            return 2;
        }
        add_period();
    } else {
        const std::string sql = "Select * from CPR  WHERE CPR.ANO = " + FNSQLFMT(year) + " AND " +
                                "CPR.MES = " + FNSQLFMT(month) +
                                " ORDER BY CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO,"
                                "CPR.F_INI";
        std::vector<rt::RecordSnapshot> rows;
        if (!CPR.send_sql(sql)) return storage(err);
        while (CPR.next()) rows.push_back(CPR.snapshot());
        for (const rt::RecordSnapshot& r : rows) {
            CPR.restore(r);
            NOM.clear();
            NOM.TIPO_NOM = CPR.TIPO_NOM.clip();
            NOM.CLASE_NOM = CPR.CLASE_NOM.clip();
            if (!NOM.get(NOM.NOMLLAVE)) continue;
            add_period();
        }
    }
    if (GLO.QCN.records() == 0) {
        err << "nomina: no hay periodos de nómina de " << year << "/" << month
            << " para contabilizar\n";
        return 2;
    }

    // The locks: the accounting period, and each payroll period as its payroll run takes it.
    std::vector<std::unique_ptr<data::RunLock>> locks;
    auto take = [&](const std::string& process, const std::string& scope, bool units,
                    const std::string& what) -> int {
        auto lock = std::make_unique<data::RunLock>();
        const auto outcome =
            units ? lock->take_units(rt::thread_connection(), process, scope, WEP.USUARIO.clip(),
                                     what)
                  : lock->take(rt::thread_connection(), process, scope, WEP.USUARIO.clip(), what);
        if (outcome == data::RunLock::Outcome::Held) {
            err << "nomina: CONTABILIZACION NO REALIZADA: otro proceso ("
                << rt::clip(lock->holder().process) << ") tiene " << scope << " ("
                << data::holder_text(lock->holder()) << "); espere a que termine\n";
            return 4;
        }
        if (outcome == data::RunLock::Outcome::Failed) {
            err << "nomina: no se pudo tomar el bloqueo de " << scope << ": " << lock->why()
                << "\n";
            return rt::storage_failed() ? 5 : 4;
        }
        locks.push_back(std::move(lock));
        return 0;
    };
    const std::string accounting_scope =
        "Contabilización " + GLO.CIAUSR.clip() + " " + year + "-" + month;
    if (int s = take("demla:WicContMLQ", accounting_scope, true,
                     "SELECT " + FNSQLFMT(GLO.CIAUSR.clip()) + " AS UNIDAD");
        s != 0) {
        return s;
    }
    for (const QcnEntry& e : GLO.QCN.entries()) {
        const std::string scope = e.TIPO_NOM.clip() + "/" + e.CLASE_NOM.clip() + " " +
                                  e.ANO.clip() + "-" + e.MES.clip() + "-" + e.PERIODO.clip();
        if (int s = take("demla:WicContMLQ", scope, false, " EMP.EMPLEADO <> ''"); s != 0) return s;
    }

    const long failures_before = rt::failure_count();
    TOSK::MOD.ANO_A = year;
    TOSK::MOD.MES_M = month;
    DEMLA::WICCONTMLQ(DEMLA::posting_request(year, month, o.handling, rt::trim(o.voucher)));
    const DEMLA::PostingRun& run = DEMLA::last_posting();
    if (rt::storage_failed()) {
        err << "nomina: error de almacenamiento: " << rt::driver_message() << "\n";
        return 5;
    }
    if (!run.ran) {
        err << "nomina: contabilización no realizada:" << run.refusal << "\n";
        rt::count_failure();
        return 1;
    }

    nlohmann::ordered_json doc;
    doc["ano_contable"] = year;
    doc["mes_contable"] = month;
    out << "Contabilización de nómina en el periodo contable " << year << "/" << month << "\n";
    bool balanced = true;
    for (const DEMLA::PostedPeriod& p : run.periods) {
        out << "Periodo " << p.type << "/" << p.klass << " " << p.year << "-" << p.month << "-"
            << p.period << ": " << p.status << ", líneas anteriores borradas " << p.deleted
            << ", líneas escritas " << p.written << "\n";
        for (const std::string& note : p.notes) out << "  " << rt::trim(note) << "\n";
        nlohmann::ordered_json jp;
        jp["tipo_nomina"] = p.type;
        jp["clase_nomina"] = p.klass;
        jp["ano"] = p.year;
        jp["mes"] = p.month;
        jp["periodo"] = p.period;
        jp["estado"] = p.status;
        jp["borradas"] = p.deleted;
        jp["escritas"] = p.written;
        jp["notas"] = p.notes;
        // Per voucher: the debits, the credits, and whether they meet.
        const std::string sql =
            "SELECT MCN.COMPROBANTE, SUM(CASE WHEN MCN.TIPO = 'DB' THEN MCN.VALOR ELSE 0 END), "
            "SUM(CASE WHEN MCN.TIPO = 'CR' THEN MCN.VALOR ELSE 0 END) FROM MCN WHERE MCN.ANO = " +
            FNSQLFMT(year) + " AND MCN.MES = " + FNSQLFMT(month) +
            " AND MCN.TIPO_NOM = " + FNSQLFMT(p.type) +
            " AND MCN.CLASE_NOM = " + FNSQLFMT(p.klass) + " AND MCN.ANO_N = " + FNSQLFMT(p.year) +
            " AND MCN.MES_N = " + FNSQLFMT(p.month) + " AND MCN.PERIODO_N = " + FNSQLFMT(p.period) +
            " AND MCN.DOCTO_REF = " + FNSQLFMT(p.type + p.klass) +
            " GROUP BY MCN.COMPROBANTE ORDER BY MCN.COMPROBANTE";
        if (!WDUM.send_sql(sql)) return storage(err);
        nlohmann::ordered_json vouchers = nlohmann::ordered_json::array();
        while (WDUM.next()) {
            const double debits = rt::to_number(WDUM.C2.clip());
            const double credits = rt::to_number(WDUM.C3.clip());
            const double difference = rt::round_to(debits - credits, 0.01);
            out << "  Comprobante " << WDUM.C1.clip() << ": débitos " << amount(debits)
                << ", créditos " << amount(credits) << ", "
                << (difference == 0 ? std::string("cuadrado")
                                    : "descuadrado por " + amount(difference))
                << "\n";
            if (difference != 0) balanced = false;
            vouchers.push_back({{"comprobante", WDUM.C1.clip()},
                                {"debitos", rt::round_to(debits, 0.01)},
                                {"creditos", rt::round_to(credits, 0.01)},
                                {"cuadrado", difference == 0}});
        }
        jp["comprobantes"] = vouchers;
        doc["periodos"].push_back(jp);
    }
    // Per account of the accounting period's payroll posting.
    const std::string sql =
        "SELECT MCN.COD_CONTABLE, MAX(MCN.DESCRIPCION), SUM(CASE WHEN MCN.TIPO = 'DB' THEN "
        "MCN.VALOR ELSE 0 END), SUM(CASE WHEN MCN.TIPO = 'CR' THEN MCN.VALOR ELSE 0 END) FROM "
        "MCN WHERE MCN.ANO = " +
        FNSQLFMT(year) + " AND MCN.MES = " + FNSQLFMT(month) +
        " AND MCN.TIPO_PPR = " + FNSQLFMT("N") +
        " GROUP BY MCN.COD_CONTABLE ORDER BY MCN.COD_CONTABLE";
    if (!WDUM.send_sql(sql)) return storage(err);
    out << "Cuentas (cuenta, nombre, débitos, créditos):\n";
    nlohmann::ordered_json accounts = nlohmann::ordered_json::array();
    while (WDUM.next()) {
        const double debits = rt::to_number(WDUM.C3.clip());
        const double credits = rt::to_number(WDUM.C4.clip());
        out << "  " << WDUM.C1.clip() << "  " << WDUM.C2.clip() << "  " << amount(debits) << "  "
            << amount(credits) << "\n";
        accounts.push_back({{"cuenta", WDUM.C1.clip()},
                            {"nombre", WDUM.C2.clip()},
                            {"debitos", rt::round_to(debits, 0.01)},
                            {"creditos", rt::round_to(credits, 0.01)}});
    }
    doc["cuentas"] = accounts;
    const long failures = rt::failure_count() - failures_before;
    out << "Fallas contadas en la contabilización: " << failures << "\n";
    doc["fallas"] = failures;
    doc["cuadrado"] = balanced;
    if (o.json) output.document(doc);
    for (auto& l : locks) l->release();
    return failures > 0 ? 1 : 0;
}

}  // namespace host
