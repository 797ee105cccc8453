// The floor for the boot benchmark (bench/boot_bench.sh): a program that only starts and exits.
int main() {
    return 0;
}
