// The classification of the cheques and transfers and of the accounting movement: the fields
// each offers in GLO.QCL, the building of the SQL condition and the order from the chosen
// ranges (one function per flavour, which the windows and the hosts call), and the windows
// that let the user choose them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/context/classification.h"
#include "runtime/queue.h"

namespace TOSK {

// A field a classification window offers: its label, its column, the text shown (blank: the
// label).
struct ClassificationField {
    const char* label;
    const char* column;
    const char* prompt;
};
// The seventeen fields of the payment tables, in load order.
const std::vector<ClassificationField>& payment_classification_fields();
// The nineteen fields of the movement, in load order.
const std::vector<ClassificationField>& movement_classification_fields();

struct ClassificationSql {
    std::string condition;  // without WHERE
    std::string order;      // comma-separated columns, no blank
};
// The payments' condition and order from the chosen entries (priority above 0) in queue
// order: the bounds as literals, the employee filtering but never ordering, the payroll's
// two columns joined by the engine's operator. Entries whose column is not a plain column
// name (or two, comma-separated) are left out.
ClassificationSql payment_classification(const rt::Queue<QclEntry>& queue);
// The movement's: the accounting period and, when one is given, the voucher, then the chosen
// entries in queue order, each ordering.
ClassificationSql movement_classification(const rt::Queue<QclEntry>& queue, std::string_view year,
                                          std::string_view month, std::string_view voucher);
// The queue loaded with the fields of each flavour as their windows open (the movement's
// with the company preset, sorted descending).
void load_payment_classification(rt::Queue<QclEntry>& queue);
void load_movement_classification(rt::Queue<QclEntry>& queue);
// The selection window the range form of each flavour opens for a label (blank: none).
std::string payment_classification_lookup(std::string_view label, bool per_company);
std::string movement_classification_lookup(std::string_view label, bool per_company);

// "Casificacion de Cheques y/o Transferencias": true when left with "Continuar" (the global
// response then RequestCompleted, GLO.FILTRADO and GLO.ORDEN written).
bool WINCLACHQ();
// "Asignar Clasificacion" on the current buffer of GLO.QCL; the global response.
int FRMQCL();
// "Seleccion de Campos de Clasificacion del Movimiento ": the answer in the global response.
void WINCLAMCNCTL();

}  // namespace TOSK

namespace DEMLA {
// The movement's range form on the current buffer of GLO.QCL; the global response.
int FRMQCLCTL();
}  // namespace DEMLA
