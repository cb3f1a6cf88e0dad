/**
 * What saving the athlete's numbers writes. The card's fields follow the stored settings until the user
 * edits them, and a save writes only what the user changed: a field left alone is never written back,
 * so values that had not arrived (or were shown rounded) cannot overwrite what is stored. The reference
 * distance, time and date are one result: when any of them changes, all are written as shown (the date
 * only with a time). A new distance or time moves the shown date to today until a date is typed, so that a
 * new result never keeps an old result's date, at which an older test would outrank it. Every field is
 * checked as it is typed; while one is refused its message stands at the field and nothing is written.
 *
 * @example
 *   athleteWrites({ hr_max: '188', ref_distance: '10K', ref_time_s: '2520' }, { hrMax: '186' }, '2026-12-17')
 *     → { ok: true, writes: [{ key: 'hr_max', value: '186' }] }
 *   athleteWrites({ ref_distance: '10K', ref_time_s: '2520', ref_date: '2026-11-04' }, { time: '41:30', date: '2026-12-13' }, '2026-12-17')
 *     → { ok: true, writes: [ref_distance '10K', ref_time_s '2490', ref_date '2026-12-13'] }
 */
import { maxHrRefusal } from '../../engine/activities/heartRateRange';
import { type DateEntry, isUnusableEntry } from '../../engine/dates/dateInput';
import { formatTime, parseDuration } from '../../engine/dates/durations';
import { isStoredDate } from '../../engine/dates/storedDates';
import { referenceDistances } from '../../engine/model/fitness';
import { type NumberRule, numberBounds, readNumberField, refusalOf } from '../../engine/numbers/fieldBounds';
import { implausibleResult } from '../../engine/paces/resultBounds';
import type { SettingEntry, Settings } from '../../engine/types';
import { resultDateProblem } from '../../engine/dates/resultDate';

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

/** The fields as the stored settings fill them; a result stored without a date shows none. */
export function athleteFieldsOf(settings: Settings): AthleteFields {
  const timeS = Number(settings.ref_time_s);
  return {
    hrMax: settings.hr_max ?? '',
    distance: settings.ref_distance || '5K',
    time: settings.ref_time_s && Number.isFinite(timeS) ? formatTime(timeS) : '',
    date: isStoredDate(settings.ref_date) ? settings.ref_date : '',
    factor: settings.shape_factor ?? '',
  };
}

/** The fields on screen: the user's edits over the stored values. */
export function shownAthleteFields(settings: Settings, edits: AthleteEdits): AthleteFields {
  const { dateEntry: _entry, ...typed } = edits;
  return { ...athleteFieldsOf(settings), ...typed };
}

/**
 * The edits after `key` of the result (its distance or time) was typed as `value` on `today`: a new result is
 * dated today on screen, until the date is typed, so that it never keeps the old result's date unseen.
 */
export function withResultEdit(edits: AthleteEdits, key: 'distance' | 'time', value: string, today: string): AthleteEdits {
  return edits.date === undefined ? { ...edits, [key]: value, date: today, dateEntry: 'date' } : { ...edits, [key]: value };
}

/** A field's text as the store would give it back: a time typed "19:8" is the stored 19:08. */
function writtenForm(key: keyof AthleteFields, text: string): string {
  const trimmed = text.trim();
  const seconds = key === 'time' ? parseDuration(trimmed) : null;
  return seconds === null ? trimmed : formatTime(seconds);
}

/** Whether an edit stands for something other than the stored value; one that does not is no edit. */
export function editedAway(settings: Settings, edits: AthleteEdits, key: keyof AthleteFields): boolean {
  const edit = edits[key];
  return edit !== undefined && writtenForm(key, edit) !== writtenForm(key, athleteFieldsOf(settings)[key]);
}

/** Whether the reference result was edited: its distance or time, or the date of a result with a time. */
function resultEdited(settings: Settings, edits: AthleteEdits): boolean {
  if (editedAway(settings, edits, 'distance') || editedAway(settings, edits, 'time')) return true;
  return shownAthleteFields(settings, edits).time.trim() !== '' && editedAway(settings, edits, 'date');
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

/**
 * The date's refusal: of a result being written with a time, or of a typed date even without one (a text
 * that stands for no day is never left unexplained); none while a two-digit year is still being typed.
 */
function dateMessage(settings: Settings, edits: AthleteEdits, fields: AthleteFields, today: string): string | undefined {
  if (dateUnfinished(edits)) return undefined;
  const typedNoDay = edits.date !== undefined && isUnusableEntry(edits.dateEntry);
  const checked = (resultEdited(settings, edits) && fields.time.trim() !== '') || editedAway(settings, edits, 'date') || typedNoDay;
  if (!checked) return undefined;
  return resultDateProblem(fields.date, edits.date === undefined ? undefined : edits.dateEntry, today) ?? undefined;
}

/** Which of the changed fields are refused on `today`, each with its message. */
function athleteMessages(settings: Settings, edits: AthleteEdits, today: string): AthleteMessages {
  const fields = shownAthleteFields(settings, edits);
  const messages: AthleteMessages = {};
  if (editedAway(settings, edits, 'hrMax')) messages.hrMax = maxHrRefusal(fields.hrMax) ?? undefined;
  if (resultEdited(settings, edits)) messages.time = timeMessage(fields);
  messages.date = dateMessage(settings, edits, fields, today);
  if (editedAway(settings, edits, 'factor')) messages.factor = factorMessage(fields.factor);
  for (const key of Object.keys(messages) as (keyof AthleteFields)[]) if (messages[key] === undefined) delete messages[key];
  return messages;
}

/**
 * What Settings says of a stored reference result that no view uses (stored before its bounds were
 * checked: every view then works from the starting estimate), or null. Only while the field shows it.
 */
export function unusedReferenceNote(settings: Settings, edits: AthleteEdits): string | null {
  if (resultEdited(settings, edits)) return null;
  const refusal = timeMessage(athleteFieldsOf(settings));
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
  const fields = shownAthleteFields(settings, edits);
  const writes: SettingEntry[] = [];
  if (editedAway(settings, edits, 'hrMax')) writes.push({ key: 'hr_max', value: fields.hrMax.trim() });
  if (resultEdited(settings, edits)) {
    const timeS = parseDuration(fields.time.trim());
    writes.push({ key: 'ref_distance', value: fields.distance }, { key: 'ref_time_s', value: timeS === null ? '' : String(timeS) });
    if (timeS !== null) writes.push({ key: 'ref_date', value: fields.date });
  }
  if (editedAway(settings, edits, 'factor')) writes.push({ key: 'shape_factor', value: fields.factor.trim() });
  return { ok: true, writes };
}
