/*
 * Runs one launch and exits with the status ExitInstance returns.
 */
#include "Qorvel/qorvel.h"

int main(int argc, char** argv) {
    qorvel::CQorvelApp app(argc, argv);
    app.InitInstance();
    return app.ExitInstance();
}
