/*
 * Holds the get and set texts that both modules share, as id and text pairs, together with the
 * count a module needs to join them into its own string table.
 */
#include "common/transactions/TransactionStrings.h"

#include <iterator>

namespace qorvel::transactions {

// The embedded \n characters are the line breaks the message box shows.
const platform::StringEntry kTransactionStrings[] = {
    {6708, "The setting of parameters was\nsuccessful."},
    {6710, "Getting parameters was\nsuccessful."},
    {8011, "Error Code 11\n\nA Continue CPR Voice Prompt is not available\nin the current prompt set.\n\nThe setting "
           "of parameters was not successful."},
    {8012, "Error Code 12\n\nAn Asystole Voice Prompt is not available\nin the current prompt set.\n\nThe setting of "
           "parameters was not successful."},
    {8041, "Error Code 41\n\nThe setting of parameters was not successful."},
    {8056, "Error Code 56\n\nGetting parameters was\nnot successful."},
    {8088, "Error Code 88\n\nThis model of AED is not supported \n\nor invalid model number."},
    {8089, "Error Code 89\n\nNot a programmable AED."},
    {8090, "Error Code 90\n\n Request to change Brisken K7 parameters was denied."},
    {8093, "Error Code 93\n\nWrong parameters returned from AED."},
};
// std::size counts the entries at compile time, so an entry added to the array is counted without
// any other change.
const std::size_t kTransactionStringCount = std::size(kTransactionStrings);

}  // namespace qorvel::transactions
