/*
 * Pairs resource numbers with their English texts, which the dialog code loads by number, as
 * MainDialogRateTexts does with 5132 and 5234. The main dialog's data refers to many of them: 5143
 * and 5144 for the rescue card list, 5152 and 5153 for the sound level, 5221 to 5232 for the three
 * CPR prompt lists, and 5227 to 5230 for the early types' energy captions. The 8000s are the error
 * messages, and their shown code is mostly the entry minus 8000, but 8043 reads Code 111 and 8109
 * reads Code 112, so find a message by its entry number. The entries run in ascending order of
 * number.
 */
#include "Qorvel32/ModuleStrings.h"

namespace qorvel32 {

// Texts of the main dialog, its lists, its About box and the messages of reading the controls,
// checking the values and enabling by device type. Trailing blanks and the quotation mark
// that ends 8094 belong to the texts.
constinit const platform::StringEntry kMainDialogStrings[] = {
    {102, "&About Qorvel..."},
    {103, "Factory Qorvel"},
    {104, "Version 9.10.5"},
    {108, "Qorvel"},
    {5132, "No therapy for SVT"},
    {5143, "ECG and Event Data"},
    {5144, "ECG, Event and Voice Recording"},
    {5152, "Normal Volume"},
    {5153, "Low Volume"},
    {5220, "Password changed!"},
    {5221, "No Sound"},
    {5222, "Beep every 15 seconds"},
    {5223, "Continue CPR prompt every 15 seconds"},
    {5224, "Metronome"},
    {5225, "Press"},
    {5227, "200VE   200VE   360VE"},
    {5228, "200VE   300VE   360VE"},
    {5229, "200VE   200VE   300VE"},
    {5230, "200VE   300VE   300VE"},
    {5231, "Continue CPR prompt every 30 seconds"},
    {5232, "Beep every 30 seconds"},
    {5234, "Not Available"},
    {6744, "Communications established successfully"},
    {8001, "Error Code 1\n\nInvalid number of Maximum Shocks.\nEnter a value between 3-99.\nThe Maximum Shocks Per "
           "Rescue is now being set to the maximum - 99."},
    {8002, "Error Code 2\n\nVoice Record is in error.\nBeing set to ENABLED."},
    {8003, "Error Code 3\n\nElectrode Test is in error.\nBeing set to ENABLED."},
    {8004, "Error Code 4\n\nSame Energy After Conversion is in error.\nBeing set to ENABLED."},
    {8005, "Error Code 5\n\nDaylight Savings is in error.\nBeing set to ENABLED."},
    {8006, "Error Code 6\n\nSecond Shock is in error.\nBeing set to 300J."},
    {8007, "Error Code 7\n\nMaximum Shocks is out of range.\nBeing set to 99."},
    {8009, "Error Code 9\n\nAsystole Prompt is in error.\nBeing set to NOT ENABLED."},
    {8010, "Error Code 10\n\nContinue CPR Prompt is in error.\nBeing set to NONE."},
    {8013, "Error Code 13\n\nInvalid VF/VT Rate.\nEnter a value between 120-240.\nThe VF/VT Rate is now being set "
           "to the default rate of 160.  "},
    {8038, "Error Code 38\n\nECG Monitoring During CPR"},
    {8039, "Error Code 39\n\nInvalid SVT Rate.\nChange to a value between 160-300 or No therapy for SVT.\nThe SVT "
           "Rate is now being set to the default rate of No therapy for SVT."},
    {8040, "Error Code 40\n\nInvalid Energy Protocol.\nThe Energy Protocol is now being set to the default of: "
           "200VE  300VE  300VE"},
    {8043, "Error Code 111\n\nInvalid number of Maximum Shocks.\nEnter a value between 6-255.\nThe Maximum Shocks "
           "Per Rescue is now being set to the maximum - 255."},
    {8087, "Error Code 87\n\nInvalid CPR Time.\nEnter a value between 60-180 seconds.\nThe value is now being set "
           "to the default value of 60 seconds. "},
    {8091, "Error Code 91\n\nWhite Screen is in error.\nBeing set to NOT ENABLED."},
    {8092, "Error Code 92\n\nInvalid LCD Contrast.\nEnter a value between 1-100.\nThe value is now being set to the "
           "default value of 40%. "},
    {8094, "Error Code 94\n\nManaul Button is in error.\nBeing set to NOT ENABLED.\""},
    {8095, "Error Code 95\n\nCheck Breathing Prompt is in error.\nBeing set to NOT ENABLED."},
    {8096, "Error Code 96\n\nInvalid SVT Rate.\nChange to a value between 160-240 .\nThe SVT Rate is now being set "
           "to the default rate of 200."},
    {8099, "Error Code 99\n\nCPR Prompt Set not supported. "},
    {8100, "Error Code 100\n\nInvalid Manual Button Captive setting."},
    {8101, "Error Code 101\n\nInvalid VF/VT Rate.\nEnter a value between 120-240.\nThe VF/VT Rate is now being set "
           "to the default rate of 180.  "},
    {8109, "Error Code 112. \n\nMaximum Shocks is out of range.\nBeing set to 255."},
};
// std::size takes the count from the array itself, here 47 entries, so adding or removing a text
// keeps the count right without editing this line; the header's declaration of the array alone
// carries no length.
const std::size_t kMainDialogStringCount = std::size(kMainDialogStrings);

}  // namespace qorvel32
