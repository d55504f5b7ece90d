/* The greeting that hello.c prints. */
#define GREETING "Hello from the VESKA sample archive"
