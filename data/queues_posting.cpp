// The payroll periods chosen for a posting.
#include <string>

#include "data/globals.h"

namespace data {

namespace {
bool same_period(const QcnEntry& a, const QcnEntry& b) {
    return a.TIPO_NOM.clip() == b.TIPO_NOM.clip() && a.CLASE_NOM.clip() == b.CLASE_NOM.clip() &&
           a.ANO.clip() == b.ANO.clip() && a.MES.clip() == b.MES.clip() &&
           a.PERIODO.clip() == b.PERIODO.clip();
}
}  // namespace

std::string posting_period_key(const QcnEntry& e) {
    // Each part padded to its width, so that the text order is the order of the parts.
    auto pad = [](const std::string& v, std::size_t n) {
        return v.size() < n ? v + std::string(n - v.size(), ' ') : v;
    };
    return pad(e.TIPO_NOM.clip(), 4) + pad(e.CLASE_NOM.clip(), 4) + pad(e.ANO.clip(), 4) +
           pad(e.MES.clip(), 2) + pad(e.PERIODO.clip(), 2);
}

bool add_posting_period() {
    const QcnEntry wanted = GLO.QCN.buffer;
    for (const QcnEntry& e : GLO.QCN.entries()) {
        if (same_period(e, wanted)) return false;
    }
    GLO.QCN.add();
    GLO.QCN.sort([](const QcnEntry& a, const QcnEntry& b) {
        return posting_period_key(a) < posting_period_key(b);
    });
    GLO.QCN.buffer = wanted;
    return true;
}

}  // namespace data
