#pragma once
// Results of a set transaction that the transaction itself produces. The module's validation
// and status rules add their own (TransactionRules).
namespace qorvel::transactions {

enum SetResult : int {
    SET_WRITTEN = 0,
    SET_WRITTEN_DAYLIGHT_ON = 1,
    SET_WRITTEN_DAYLIGHT_OFF = 2,
    SET_NO_REPLY = 100,           // the reply did not arrive whole
    SET_FILE_FAILED = 105,        // a temporary file could not be created or opened
    SET_WRONG_PARAMETERS = 109,   // the device holds other values than were sent
    SET_CANCELLED = 110,          // declined, refused before anything was sent, cancelled, or the device
                                  // went away (which the link told): ends without a word of its own
    SET_NO_LINK = 112,            // no link that speaks the command protocol
    SET_SEND_FAILED = 114,        // the command did not reach the device
};

}  // namespace qorvel::transactions
