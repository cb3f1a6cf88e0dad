/**
 * An instant as local date-time text ("2024-03-05T08:12:00"): shifted by the file's own offset when it
 * has one (a FIT file knows where it was recorded), else in the machine's time zone.
 */
const two = (n: number) => String(n).padStart(2, '0');

export function localTimestamp(instant: Date, offsetS?: number | null): string {
  if (offsetS !== null && offsetS !== undefined) {
    const shifted = new Date(instant.getTime() + offsetS * 1000);
    return `${String(shifted.getUTCFullYear()).padStart(4, '0')}-${two(shifted.getUTCMonth() + 1)}-${two(shifted.getUTCDate())}T${two(shifted.getUTCHours())}:${two(shifted.getUTCMinutes())}:${two(shifted.getUTCSeconds())}`;
  }
  return `${String(instant.getFullYear()).padStart(4, '0')}-${two(instant.getMonth() + 1)}-${two(instant.getDate())}T${two(instant.getHours())}:${two(instant.getMinutes())}:${two(instant.getSeconds())}`;
}
