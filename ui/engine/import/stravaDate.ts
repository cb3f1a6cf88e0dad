/**
 * The activity dates of a Strava export: "Mar 5, 2024, 6:12:34 AM" in the English export (read as UTC,
 * which is what the export writes), or ISO text with or without a zone.
 *
 * @example
 *   parseStravaDate('Mar 5, 2024, 6:12:34 AM')?.toISOString() === '2024-03-05T06:12:34.000Z'
 */
const months = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'];

const monthNameForm = /^([A-Za-z]{3})[a-z]*\.?\s+(\d{1,2}),?\s+(\d{4}),?\s+(\d{1,2}):(\d{2}):(\d{2})(?:\s*([AaPp][Mm]))?/;
const isoForm = /^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}/;
const zoneOffset = /([+-]\d{2}):?(\d{2})$/;

function fromMonthName(match: RegExpExecArray): Date | null {
  const month = months.indexOf(match[1].toLowerCase());
  if (month < 0) return null;
  let hour = Number(match[4]);
  const meridiem = match[7]?.toLowerCase();
  if (meridiem) hour = (hour % 12) + (meridiem === 'pm' ? 12 : 0);
  return new Date(Date.UTC(Number(match[3]), month, Number(match[2]), hour, Number(match[5]), Number(match[6])));
}

function fromIso(text: string): Date | null {
  const withT = text.replace(' ', 'T');
  const hasZone = text.includes('Z') || zoneOffset.test(text);
  const ms = Date.parse(hasZone ? withT.replace(zoneOffset, '$1:$2') : `${withT}Z`);
  return Number.isNaN(ms) ? null : new Date(ms);
}

export function parseStravaDate(text: string): Date | null {
  const trimmed = text.trim();
  const named = monthNameForm.exec(trimmed);
  if (named) return fromMonthName(named);
  if (isoForm.test(trimmed)) return fromIso(trimmed);
  return null;
}
