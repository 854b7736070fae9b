// The annulment of a bank movement: its mirror movement and lines under a new number.
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

constexpr int kNumberTries = 10;

void reverse_side(rt::CString<3>& side) {
    // Any side other than "DB", a blank one included, becomes "DB": "DB" gives "CR" and "CR" gives
    // "DB".
    side = side.clip() == "DB" ? "CR" : "DB";
}

}  // namespace

// Header and lines are both read into snapshots before the first insert, because the same MBC and
// MBCD buffers then write the mirror. A column not set here keeps the value of the annulled
// movement.
std::uint8_t INVER_MBC(DtoAnnulmentGroup& given, std::string* annulling) {
    const DtoAnnulmentGroup dto = given;
    rt::OpenedHere mbc(MBC), mbcd(MBCD);
    const std::string literal = FNSQLFMT(dto.CNSMBC.clip());
    const std::string headers = "SELECT * FROM MBC WHERE MBC.CNSMBC = " + literal;
    std::vector<rt::RecordSnapshot> qmbc, qmbcd;
    if (!MBC.send_sql(headers)) {
        trace_line("ERROR EN SENTENCIA SQL " + rt::clip(headers));
        rt::count_failure();
        return 1;
    }
    while (MBC.next()) {
        // These five values come from the annulling document and must be in the buffer before the
        // snapshot is taken, as the insert starts from it.
        MBC.COMPROBANTE = dto.COMPROBANTE.clip();
        MBC.DOCUMENTO = dto.DOCUMENTO.clip();
        MBC.MCPCNS = dto.MCPCNS.clip();
        MBC.ANOCNT = dto.ANOCNT.clip();
        MBC.MESCNT = dto.MESCNT.clip();
        qmbc.push_back(MBC.snapshot());
    }
    const std::string lines = "SELECT * FROM MBCD WHERE MBCD.CNSMBC = " + literal;
    // next() is false at the end of the rows and after a failed read alike; kNoRecordAvailable
    // alone means that the headers were read to the end.
    if (rt::error_code() != rt::kNoRecordAvailable || !MBCD.send_sql(lines)) {
        trace_line("ERROR EN SENTENCIA SQL " +
                   rt::clip(rt::error_code() != rt::kNoRecordAvailable ? headers : lines));
        rt::count_failure();
        return 1;
    }
    while (MBCD.next()) qmbcd.push_back(MBCD.snapshot());
    if (rt::error_code() != rt::kNoRecordAvailable) {
        trace_line("ERROR EN SENTENCIA SQL " + rt::clip(lines));
        rt::count_failure();
        return 1;
    }
    // This number lasts only when no header was found, since each header builds its own below.
    std::string number = treasury::new_movement_number(static_cast<long>(qmbcd.size()));
    for (const rt::RecordSnapshot& s : qmbc) {
        MBC.restore(s);
        MBC.ESTADO = "A";
        reverse_side(MBC.DB_CR);
        MBC.OBSERVACION = "Anulación de " + dto.DSC_FPF.clip() + " Nro " + MBC.N_CBTE.clip();
        // A number taken (another movement of the same hundredth) is built again, a few
        // times at most.
        bool written = false;
        for (int attempt = 0; attempt < kNumberTries && !written; ++attempt) {
            // The argument grows by 100 a try: 0, 100, up to 900 on the tenth.
            number = treasury::new_movement_number(100L * attempt);
            MBC.CNSMBC = number;
            written = MBC.add();
        }
        if (!written) {
            trace_line("INVER_MBC: no se pudo crear el movimiento de anulación de " +
                       dto.CNSMBC.clip() + " tras " + rt::num_text(kNumberTries) +
                       " intentos: " + rt::driver_message());
            rt::count_failure();
            return 1;
        }
    }
    if (annulling) *annulling = number;
    for (const rt::RecordSnapshot& s : qmbcd) {
        MBCD.restore(s);
        // The lines take the number accepted for the header, so they are written after it.
        MBCD.CNSMBC = number;
        reverse_side(MBCD.DB_CR);
        if (!MBCD.add()) {
            trace_line("ERROR CREAR ITEM DE MOVIMIENTO BANCARIO (MBCD)");
            rt::count_failure();
            return 1;
        }
    }
    return 0;
}
