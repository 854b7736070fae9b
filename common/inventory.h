// Inventory of the company's warehouses (the workwear given to the staff among the
// articles): monthly article and batch balances at average cost rebuilt from the movements,
// the existence and unit cost of an article, the structure and composition trees, and the
// consumption, quantity in transit and pending orders of an article.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/inventory/groups.h"
#include "runtime/queue.h"
#include "runtime/table.h"

// Queues of whole rows of a table (TRA, TRC, SAI, POCI), each entry laid out as the table's
// record buffer (as its snapshot() gives it).
using RowQueue = rt::Queue<rt::RecordSnapshot>;

// ---- Balances --------------------------------------------------------------------------
// Keeps the monthly balance SAI of the movement in MVM's buffer in step after the movement
// was added (action 1), changed (2: `previous` holds its values before the change) or
// deleted (3), for the current period GLO.ANO/GLO.MES, warehouse GLO.BODEGA and company
// GLO.CIAUSR: the balance adjusted by the movement, the month's cost rebuilt from all its
// movements (exits of a re-pricing type rewritten at the running average), the next month
// opened and the article's price refreshed. One unit holding the article: a refused
// statement stops the call (a counted failure) and undoes it.
void SALDOART(std::uint8_t action, const PctMovementGroup& previous = {}, std::uint8_t trace = 0);

// The same rebuild for the warehouse, year and month given, the month's quantity taken from
// the movements alone; the caller may hand in the company's TRA and TRC rows and the
// article's SAI rows so that many calls read them once (empty queues: read here). The
// balance row is identified by its number CNSSAI; "SAI:Saldos_Costo" other than "S" keeps
// one balance for every cost centre; "Voke1:WinBalance" not 0 traces the rebuild.
void SALDOARTAB(std::uint8_t action, const PctMovementGroup& previous, const RowQueue& tra,
                const RowQueue& trc, const RowQueue& sai, const RowQueue& unused,
                std::uint8_t trace = 0, std::string_view warehouse = {}, std::string_view year = {},
                std::string_view month = {});

// Brings the balances of the article of MVM's buffer up to date from the current period to
// the month after its last transaction (the closing date, left in GLO.FCIERRE): the article's
// balance SAI and each batch's SAIL month by month, the month's totals by transaction type
// in MTRA, the article's price; only articles of control indicator "U". The caller's
// movement gets CANTIDAD := Q_MVMES. One unit holding the article.
void XOCONTROLARTICULOS(std::uint8_t action);

// ---- Existence and cost ----------------------------------------------------------------
// The existence of an article in a warehouse (blank: GLO.BODEGA) at a year and month, by
// the mode of "PAF:Ver_Exist": point existence (0 and others), break by structure with the
// unit cost in pcto.COSTO (1), last existence (2), period total (3; `recount` 1 recounts
// each row's month from the movements).
double VEREXIST(std::string_view warehouse, std::string_view article, std::string_view year,
                std::string_view month, InventoryPctoGroup& pcto, std::uint8_t indtotal = 0,
                std::uint8_t debug = 0, std::uint8_t in_transit = 0, std::uint8_t recount = 0);
// The existence of an article of GLO.BODEGA up to a year and month, with its unit cost in
// pcto.COSTO.
double VERCOSTO(std::string_view article, std::string_view year, std::string_view month,
                InventoryPctoGroup& pcto, std::uint8_t indtotal = 0, std::uint8_t debug = 0,
                std::uint8_t in_transit = 0);

// ---- Trees -----------------------------------------------------------------------------
// The company's forest of structure indices into GLO.QPOCI_TREE: each root at level 2,
// its subtree after it, depth first.
void OBSCTREETRCP();
// The components of an article into GLO.QPOCI_TREE (level 2 the direct ones), with their
// quantities, units and whether they are composed; from `composition` (POCI rows) when it
// has entries, from POCI otherwise.
void OBSCTREEART(std::string_view article, const RowQueue& composition);

// ---- Consumption, transit, pending -----------------------------------------------------
// The signed sum of the monthly totals MTRA of the grouping's transaction types for an
// article and batch over a range of periods: the quantity for kind "C", else the cost.
double OCONSUMO(std::string_view warehouse, std::string_view article, std::string_view grouping,
                std::string_view from_year, std::string_view from_month, std::string_view to_year,
                std::string_view to_month, std::string_view batch, std::string_view kind);
// The quantity in transit of an article's balance of GLO.BODEGA: "0" adds, "1" subtracts,
// "2" reads with the latest earlier month as fallback, anything else reads.
double OACTQVIA(std::string_view article, std::string_view year, std::string_view month,
                double opening, double quantity, std::string_view operation);
// The quantity still pending of an article: on purchase orders in process, or requested
// on requisitions (kind "R").
double VERORDENADA(std::string_view warehouse, std::string_view article, const PctoOrderGroup& pcto,
                   std::string_view kind = {});
