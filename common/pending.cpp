// Routines of the common library whose behaviour comes with later work: each is a neutral
// stand-in that leaves everything as it is, with one line saying what it will do.

#include <string_view>

#include "common/documents/engine.h"

// The field providers of the recruitment, training, association, affiliation, absence and
// payment-order documents: until they are built every field of their codes is answered as
// not found.
void documents::pending_provider(MergeEngine& e, std::string_view) {
    e.ENCONTRADO = 0;
    e.RESULTADO.clear();
    e.VERIFICAR_ENCONTRADO();
}
