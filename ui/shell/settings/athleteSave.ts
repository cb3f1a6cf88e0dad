/**
 * What saving the athlete's numbers writes. The card's fields follow the stored settings until the user
 * edits them, and a save writes only what the user changed: a field left alone is never written back,
 * so values that had not arrived (or were shown rounded) cannot overwrite what is stored. The reference
 * distance, time and date are one result: when any of them changes, all are written as shown (the date
 * only with a time), so that a new result never keeps an old result's date, at which an older test would
 * outrank it. Every field is checked as it is typed; while one is refused its message stands at the field
 * and nothing is written.
 *
 * @example
 *   athleteWrites({ hr_max: '188', ref_distance: '10K', ref_time_s: '2520' }, { hrMax: '186' }, '2026-12-17')
 *     → { ok: true, writes: [{ key: 'hr_max', value: '186' }] }
 *   athleteWrites({ ref_distance: '10K', ref_time_s: '2520', ref_date: '2026-11-04' }, { time: '41:30', date: '2026-12-13' }, '2026-12-17')
 *     → { ok: true, writes: [ref_distance '10K', ref_time_s '2490', ref_date '2026-12-13'] }
 */
import { maxHrRefusal } from '../../engine/activities/heartRateRange';
import type { DateEntry } from '../../engine/dates/dateInput';
import { formatTime, parseDuration } from '../../engine/dates/durations';
import { isStoredDate } from '../../engine/dates/storedDates';
import { referenceDistances } from '../../engine/model/fitness';
import { type NumberRule, numberBounds, readNumberField, refusalOf } from '../../engine/numbers/fieldBounds';
import { implausibleResult } from '../../engine/paces/resultBounds';
import type { SettingEntry, Settings } from '../../engine/types';
import { resultDateProblem } from '../settingsShared/resultDate';

export interface AthleteFields {
  hrMax: string;
  distance: string;
  time: string;
  /** The result's date, yyyy-mm-dd; empty while the field stands for no day. */
  date: string;
  factor: string;
}

/** The edited fields, with how the date field reads its text while the date is edited. */
export type AthleteEdits = Partial<AthleteFields> & { dateEntry?: DateEntry };
export type AthleteMessages = Partial<Record<keyof AthleteFields, string>>;

export const timeRefusedText = 'Reference time must look like 19:08 or 1:28:26, or stay empty.';
export const factorRefusedText = 'The VDOT calibration factor must be between 0.70 and 1.20, or empty.';
const factorRule: NumberRule = { label: 'The VDOT calibration factor', bound: numberBounds.shapeFactor, optional: true, message: factorRefusedText };

/** How a reference result names its distance in a refusal. */
const distanceNames: Record<string, string> = { '5K': '5K', '10K': '10K', Half: 'Half marathon', Marathon: 'Marathon' };

/** The fields as the stored settings fill them on `today`: a result without a stored date is dated today. */
export function athleteFieldsOf(settings: Settings, today: string): AthleteFields {
  const timeS = Number(settings.ref_time_s);
  return {
    hrMax: settings.hr_max ?? '',
    distance: settings.ref_distance || '5K',
    time: settings.ref_time_s && Number.isFinite(timeS) ? formatTime(timeS) : '',
    date: isStoredDate(settings.ref_date) ? settings.ref_date : today,
    factor: settings.shape_factor ?? '',
  };
}

/** The fields on screen: the user's edits over the stored values. */
export function shownAthleteFields(settings: Settings, edits: AthleteEdits, today: string): AthleteFields {
  const { dateEntry: _entry, ...typed } = edits;
  return { ...athleteFieldsOf(settings, today), ...typed };
}

/** A field's text as the store would give it back: a time typed "19:8" is the stored 19:08. */
function writtenForm(key: keyof AthleteFields, text: string): string {
  const trimmed = text.trim();
  const seconds = key === 'time' ? parseDuration(trimmed) : null;
  return seconds === null ? trimmed : formatTime(seconds);
}

/** Whether an edit stands for something other than the stored value; one that does not is no edit. */
export function editedAway(settings: Settings, edits: AthleteEdits, key: keyof AthleteFields, today: string): boolean {
  const edit = edits[key];
  return edit !== undefined && writtenForm(key, edit) !== writtenForm(key, athleteFieldsOf(settings, today)[key]);
}

/** Whether the reference result (its distance, time or date) was edited. */
function resultEdited(settings: Settings, edits: AthleteEdits, today: string): boolean {
  return (['distance', 'time', 'date'] as const).some((key) => editedAway(settings, edits, key, today));
}

/** A date whose two-digit year is still being typed: the field finishes it when it is left. */
const dateUnfinished = (edits: AthleteEdits) => edits.date !== undefined && edits.dateEntry === 'unfinished';

function timeMessage(fields: AthleteFields): string | undefined {
  const text = fields.time.trim();
  if (text === '') return undefined;
  const seconds = parseDuration(text);
  if (seconds === null) return timeRefusedText;
  const distanceM = referenceDistances[fields.distance as keyof typeof referenceDistances] ?? 5000;
  return implausibleResult(distanceNames[fields.distance] ?? fields.distance, distanceM, seconds) ?? undefined;
}

function factorMessage(text: string): string | undefined {
  return refusalOf(readNumberField(text, factorRule)) ?? undefined;
}

/** Which of the changed fields are refused, each with its message. */
export function athleteMessages(settings: Settings, edits: AthleteEdits, today: string): AthleteMessages {
  const fields = shownAthleteFields(settings, edits, today);
  const messages: AthleteMessages = {};
  if (editedAway(settings, edits, 'hrMax', today)) messages.hrMax = maxHrRefusal(fields.hrMax) ?? undefined;
  if (resultEdited(settings, edits, today)) {
    messages.time = timeMessage(fields);
    const entry = edits.date === undefined ? 'date' : edits.dateEntry;
    if (fields.time.trim() !== '' && !dateUnfinished(edits)) messages.date = resultDateProblem(fields.date, entry, today) ?? undefined;
  }
  if (editedAway(settings, edits, 'factor', today)) messages.factor = factorMessage(fields.factor);
  for (const key of Object.keys(messages) as (keyof AthleteFields)[]) if (messages[key] === undefined) delete messages[key];
  return messages;
}

/**
 * What Settings says of a stored reference result that no view uses (stored before its bounds were
 * checked: every view then works from the starting estimate), or null. Only while the field shows it.
 */
export function unusedReferenceNote(settings: Settings, edits: AthleteEdits, today: string): string | null {
  if (resultEdited(settings, edits, today)) return null;
  const refusal = timeMessage(athleteFieldsOf(settings, today));
  return refusal === undefined || refusal === timeRefusedText ? null : `${refusal} Every view uses the starting estimate until you correct it.`;
}

export type AthleteWrites = { ok: true; writes: SettingEntry[] } | { ok: false; messages: AthleteMessages };

/**
 * The settings a save on `today` writes, in the order hr_max, ref_distance, ref_time_s, ref_date,
 * shape_factor: one write, stored whole or not at all.
 */
export function athleteWrites(settings: Settings, edits: AthleteEdits, today: string): AthleteWrites {
  const messages = athleteMessages(settings, edits, today);
  // An unfinished date holds the save without a message: the press on Save leaves the field, which finishes it.
  if (Object.keys(messages).length > 0 || dateUnfinished(edits)) return { ok: false, messages };
  const fields = shownAthleteFields(settings, edits, today);
  const writes: SettingEntry[] = [];
  if (editedAway(settings, edits, 'hrMax', today)) writes.push({ key: 'hr_max', value: fields.hrMax.trim() });
  if (resultEdited(settings, edits, today)) {
    const timeS = parseDuration(fields.time.trim());
    writes.push({ key: 'ref_distance', value: fields.distance }, { key: 'ref_time_s', value: timeS === null ? '' : String(timeS) });
    if (timeS !== null) writes.push({ key: 'ref_date', value: fields.date });
  }
  if (editedAway(settings, edits, 'factor', today)) writes.push({ key: 'shape_factor', value: fields.factor.trim() });
  return { ok: true, writes };
}
