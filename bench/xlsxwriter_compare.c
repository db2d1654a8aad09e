/* The reference for the .xlsx target's speed: libxlsxwriter writing the cells of a Regular CSV
 * (26 columns) into one worksheet, numbers as numbers and everything else as strings.
 *
 *   xlsxwriter_compare input.csv output.xlsx [constant_memory]
 *
 * Prints the seconds spent; tools/bench.sh runs it under /usr/bin/time for the peak memory. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xlsxwriter.h>

/* One CSV field into buf: quoted fields may hold commas, doubled quotes and line breaks.
 * Returns the character after the field (',' '\n' or EOF). */
static int read_field(FILE *in, char *buf, size_t size) {
  size_t n = 0;
  int c = fgetc(in);
  int quoted = c == '"';
  if (quoted) c = fgetc(in);
  for (;; c = fgetc(in)) {
    if (c == EOF) break;
    if (quoted) {
      if (c == '"') {
        c = fgetc(in);
        if (c != '"') {
          quoted = 0;
          if (c == ',' || c == '\n' || c == EOF) break;
        }
      }
    } else if (c == ',' || c == '\n') {
      break;
    }
    if (c == '\r') continue;
    if (n + 1 < size) buf[n++] = (char)c;
  }
  buf[n] = '\0';
  return c;
}

static int is_number(const char *text, double *value) {
  char *end;
  if (*text == '\0') return 0;
  if (text[0] == '0' && text[1] >= '0' && text[1] <= '9') return 0; /* identifiers stay text */
  *value = strtod(text, &end);
  return *end == '\0';
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s input.csv output.xlsx [constant_memory]\n", argv[0]);
    return 2;
  }
  FILE *in = fopen(argv[1], "rb");
  if (!in) {
    perror(argv[1]);
    return 1;
  }
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  lxw_workbook_options options = {.constant_memory = argc > 3 && strcmp(argv[3], "constant_memory") == 0,
                                  .tmpdir = NULL};
  lxw_workbook *workbook = workbook_new_opt(argv[2], &options);
  lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Sheet1");
  static char field[65536];
  lxw_row_t row = 0;
  lxw_col_t col = 0;
  for (;;) {
    int after = read_field(in, field, sizeof field);
    if (after == EOF && col == 0 && field[0] == '\0') break;
    double number;
    if (is_number(field, &number))
      worksheet_write_number(sheet, row, col, number, NULL);
    else if (field[0] != '\0')
      worksheet_write_string(sheet, row, col, field, NULL);
    if (after == ',') {
      ++col;
    } else {
      ++row;
      col = 0;
      if (after == EOF) break;
    }
  }
  fclose(in);
  lxw_error error = workbook_close(workbook);
  clock_gettime(CLOCK_MONOTONIC, &end);
  if (error != LXW_NO_ERROR) {
    fprintf(stderr, "libxlsxwriter: %s\n", lxw_strerror(error));
    return 1;
  }
  printf("libxlsxwriter%s: %u rows in %.3f s\n", options.constant_memory ? " (constant memory)" : "", row,
         (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9);
  return 0;
}
