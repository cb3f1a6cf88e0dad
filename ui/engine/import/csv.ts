/**
 * CSV as spreadsheet programs and Strava write it: quoted fields may hold commas, line breaks and doubled
 * quotes; line ends may be LF or CR LF; numbers may carry thousands separators.
 *
 * @example
 *   parseCsv('a,"b, c"\r\n1,2\n') // [['a', 'b, c'], ['1', '2']]
 *   parseCsvNumber(' 1,234.5 ') === 1234.5
 */

function isBlankRow(row: string[]): boolean {
  return row.every((field) => field.trim() === '');
}

export function parseCsv(text: string): string[][] {
  const source = text.startsWith('\uFEFF') ? text.slice(1) : text;
  const rows: string[][] = [];
  let row: string[] = [];
  let field = '';
  let quoted = false;
  const endRow = () => {
    row.push(field);
    rows.push(row);
    row = [];
    field = '';
  };
  for (let i = 0; i < source.length; i++) {
    const c = source[i];
    if (quoted) {
      if (c === '"' && source[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\n' || c === '\r') {
      if (c === '\r' && source[i + 1] === '\n') i++;
      endRow();
    } else field += c;
  }
  if (field !== '' || row.length > 0) endRow();
  return rows.filter((r) => !isBlankRow(r));
}

/** A number, or null for an absent, empty or non-numeric field; "," is a thousands separator. */
export function parseCsvNumber(field: string | undefined): number | null {
  if (field === undefined) return null;
  const text = field.trim().replaceAll(',', '');
  if (text === '') return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

export function parseCsvBool(field: string | undefined): boolean {
  return ['true', '1', '1.0', 'yes'].includes((field ?? '').trim().toLowerCase());
}
