// Printing records and merging an address into the editor.
#include "contacts/form1.h"

namespace scrivex {

void Form1::RecordPrint_Click() {}
void Form1::RecordsPrintAll_Click() {}
void Form1::FilePrintLabel_Click() {}
void Form1::ContactMergeAddress_Click() {}

}  // namespace scrivex
