/* A small program, stored here so that the archive holds more than text. */
#include <stdio.h>
#include "hello.h"

int main(void)
{
    printf("%s\n", GREETING);
    return 0;
}
