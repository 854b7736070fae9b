// The consumption of an article over a range of periods, its quantity in transit and the
// quantities still pending on purchase orders and requisitions.
#include <string>

#include "common/inventory.h"
#include "common/inventory/balance_rules.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/aai.h"
#include "data/tables/art.h"
#include "data/tables/mtra.h"
#include "data/tables/sai.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

double OCONSUMO(std::string_view warehouse, std::string_view article, std::string_view grouping,
                std::string_view from_year, std::string_view from_month, std::string_view to_year,
                std::string_view to_month, std::string_view batch, std::string_view kind) {
    rt::OpenedHere aai(AAI), mtra(MTRA);
    const std::string company = GLO.CIAUSR.clip();
    double quantity = 0, cost = 0;
    struct Member {
        std::string trans;
        bool adds;
    };
    std::vector<Member> members;
    if (AAI.send_sql("SELECT * FROM AAI WHERE AAI.COMPANIA = " + FNSQLFMT(company) +
                     " AND AAI.BODEGA = " + FNSQLFMT(rt::clip(warehouse)) +
                     " AND AAI.AGRUPACION = " + FNSQLFMT(rt::clip(grouping)) +
                     " ORDER BY AAI.TRANS")) {
        while (AAI.next()) members.push_back({AAI.TRANS.clip(), AAI.SIGNO.clip() == "+"});
    }
    const bool quantities = kind == "C";
    // The period compared as the year followed by the month.
    const std::string op = rt::clip(GLO.DRIVERPEGAR.str());
    for (const Member& m : members) {
        if (!MTRA.send_sql("SELECT * FROM MTRA WHERE MTRA.COMPANIA = " + FNSQLFMT(company) +
                           " AND MTRA.BODEGA = " + FNSQLFMT(rt::clip(warehouse)) +
                           " AND MTRA.ARTICULO = " + FNSQLFMT(rt::clip(article)) +
                           " AND MTRA.LOTENROINTERNO = " + FNSQLFMT(rt::clip(batch)) +
                           " AND MTRA.TRANS = " + FNSQLFMT(m.trans) + " AND MTRA.ANO " + op +
                           " MTRA.MES >= " + FNSQLFMT(rt::clip(from_year) + rt::clip(from_month)) +
                           " AND MTRA.ANO " + op +
                           " MTRA.MES <= " + FNSQLFMT(rt::clip(to_year) + rt::clip(to_month)))) {
            continue;
        }
        while (MTRA.next()) {
            const double v = quantities ? MTRA.CANTIDAD : MTRA.COSTO_TOTAL;
            (quantities ? quantity : cost) += m.adds ? v : -v;
        }
    }
    return quantities ? quantity : cost;
}

double OACTQVIA(std::string_view article, std::string_view year, std::string_view month,
                double opening, double quantity, std::string_view operation) {
    rt::OpenedHere sai(SAI);
    const std::string company = GLO.CIAUSR.clip(), warehouse = GLO.BODEGA.clip();
    auto set_key = [&] {
        SAI.clear();
        SAI.COMPANIA = company;
        SAI.BODEGA = warehouse;
        SAI.ARTICULO = rt::clip(article);
        SAI.ANO = rt::clip(year);
        SAI.MES = rt::clip(month);
    };
    const std::string op = rt::upper(rt::clip(operation));
    auto fetch = [&] {
        set_key();
        return SAI.get(SAI.SAILLAVE1);
    };
    if (op == "0" || op == "1") {
        inventory::in_article_unit(company, warehouse, article, [&] {
            const bool found = fetch();
            if (op == "0") {
                if (!found) {
                    set_key();
                    SAI.Q_INICIAL = opening;
                    SAI.GRUPOART = ART.GRUPO.clip();
                    SAI.SUBGRUPOART = ART.SUBGRUPO.clip();
                    if (!SAI.add()) {
                        inventory::stop_call("SAI " + rt::error_text() + " " +
                                             rt::driver_message());
                    }
                }
                SAI.Q_VIA += quantity;
            } else {
                if (!found) return;
                SAI.Q_VIA -= quantity;
                if (SAI.Q_VIA <= 0) SAI.Q_VIA = 0;
            }
            if (!SAI.put()) {
                inventory::stop_call("SAI " + rt::error_text() + " " + rt::driver_message());
            }
        });
        return SAI.Q_VIA;
    }
    const bool found = fetch();
    if (op == "2" && !found) {
        // The latest earlier month of the article.
        const std::string statement =
            "SELECT * FROM SAI WHERE SAI.COMPANIA = " + FNSQLFMT(company) +
            " AND SAI.BODEGA = " + FNSQLFMT(warehouse) +
            " AND SAI.ARTICULO = " + FNSQLFMT(rt::clip(article)) + " AND SAI.ANO " +
            rt::clip(GLO.DRIVERPEGAR.str()) + " SAI.MES < " +
            FNSQLFMT(rt::upper(rt::clip(year) + rt::clip(month))) +
            " ORDER BY SAI.ANO DESC, SAI.MES DESC";
        if (!SAI.send_sql(statement) || !SAI.next()) SAI.clear();
    } else if (!found) {
        SAI.clear();
    }
    return SAI.Q_VIA;
}

double VERORDENADA(std::string_view warehouse, std::string_view article,
                   const PctoOrderGroup& given, std::string_view kind) {
    const PctoOrderGroup p = given;
    const std::string company = GLO.CIAUSR.clip();
    const bool requisitions = kind == "R";
    const std::string t = requisitions ? "RQUI" : "OCPI";
    std::string statement =
        requisitions ? " SELECT SUM(RQUI.Q_SOLICITADA) FROM RQUI WHERE  RQUI.Q_SOLICITADA > 0 AND "
                       " RQUI.ARTICULO = "
                     : " SELECT SUM(OCPI.Q_OC) - SUM(OCPI.Q_RECIBIDA) FROM OCPI WHERE  OCPI.Q_OC - "
                       "OCPI.Q_RECIBIDA > 0 AND  OCPI.ARTICULO = ";
    statement += FNSQLFMT(rt::clip(article));
    const std::pair<const char*, const std::string*> dims[] = {
        {"AREA", &p.AREA.str()},           {"DPTO", &p.DPTO.str()},
        {"CCOSTO", &p.CCOSTO.str()},       {"PROYECTO", &p.PROYECTO.str()},
        {"SECCION", &p.SECCION.str()},     {"SUCURSAL", &p.SUCURSAL.str()},
        {"UBICACION", &p.UBICACION.str()}, {"GRUPO", &p.GRUPO.str()},
        {"SUBGRUPO", &p.SUBGRUPO.str()},   {"PRODUCTO", &p.PRODUCTO.str()},
        {"IDTERCERO", &p.IDTERCERO.str()}};
    for (const auto& [column, value] : dims) {
        statement += " AND  " + t + "." + column + " = " + FNSQLFMT(rt::clip(*value));
    }
    if (requisitions) {
        statement += " AND  RQUI.TRAMITE = " + FNSQLFMT("") + " AND " +
                     " RQUI.CNSRQU IN(SELECT RQU.CNSRQU FROM RQU WHERE " +
                     " RQU.COMPANIA = " + FNSQLFMT(company) + " AND " +
                     " RQU.BODEGA = " + FNSQLFMT(rt::clip(warehouse)) + " AND " +
                     " RQU.ESTADO = " + FNSQLFMT("1") + " ) ";
    } else {
        statement += " AND  OCPI.CNSOCP IN(SELECT OCP.CNSOCP FROM OCP WHERE " +
                     std::string(" OCP.COMPANIA = ") + FNSQLFMT(company) + " AND " +
                     " OCP.BODEGA = " + FNSQLFMT(rt::clip(warehouse)) + " AND " +
                     " OCP.TRAMITE = " + FNSQLFMT("2") + " ) ";
    }
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(statement)) {
        rt::notice(rt::driver_message() + " " + statement);
        rt::count_failure();
        return 0;
    }
    double result = 0;
    while (WDUM.next()) result = rt::to_number(WDUM.C1.clip());
    return result;
}
