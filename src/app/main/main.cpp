#include "instance/SingleInstanceLock.h"

int main() {
    levora::SingleInstanceLock lock("__Levora__");
    return 0;
}
