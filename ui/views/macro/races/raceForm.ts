/**
 * The race form's fields as text, read back into a race record, and the distance words of the race table.
 *
 * @example
 *   raceFormDistance({ ...raceFormState(null), distance: 'Other', otherKm: '15.3' }) === 15_300
 *   formatRaceDistance(21_097.5) === 'Half marathon'; formatRaceDistance(15_000) === '15 km'
 */
import { type NumberRule, numberBoundText, numberBounds, readBoundedNumber, refusalOf } from '../../../engine/numbers/fieldBounds';
import { formatTime, readTimeField, type TimeRule } from '../../../engine/dates/durations';
import { roundTo, withoutBinaryNoise } from '../../../engine/numbers/rounding';
import type { Lane, Race, RacePriority } from '../../../engine/types';
import { implausibleResult, resultAheadRefusal } from '../../../engine/paces/resultBounds';

export const raceDistancePresets: readonly { label: string; metres: number }[] = [
  { label: 'Marathon', metres: 42_195 },
  { label: 'Half marathon', metres: 21_097.5 },
  { label: '10K', metres: 10_000 },
  { label: '5K', metres: 5_000 },
];

export interface RaceFormState {
  name: string;
  date: string;
  lane: Lane;
  /** A preset label, "Other" or "None". */
  distance: string;
  otherKm: string;
  priority: RacePriority;
  tentative: boolean;
  result: string;
}

const isoDatePattern = /^\d{4}-\d{2}-\d{2}$/;

export function isIsoDateText(text: string): boolean {
  return isoDatePattern.test(text);
}

/** Kilometres typed as text to metres, without the binary noise of the product (15.3 km is 15,300 m). */
export function kmTextToMetres(text: string): number {
  return withoutBinaryNoise(Number(text) * 1000);
}

/** Kilometres rounded to one decimal, without a trailing ".0": "42.2", "15". */
export function formatKm(km: number): string {
  return String(roundTo(km, 1));
}

function presetLabelOf(metres: number): string | null {
  return raceDistancePresets.find((preset) => preset.metres === metres)?.label ?? null;
}

function storedDistance(race: Race): { distance: string; otherKm: string } {
  const metres = race.distanceM;
  // A ride is never offered a running distance, so a ride that happens to measure one is shown in km:
  // mapping it to the preset would turn it into "None" and lose it on the next save.
  const preset = metres !== null && race.lane === 'run' ? presetLabelOf(metres) : null;
  if (preset !== null) return { distance: preset, otherKm: '' };
  if (metres !== null && metres !== 0) return { distance: 'Other', otherKm: String(metres / 1000) };
  return { distance: 'None', otherKm: '' };
}

export function raceFormState(race: Race | null): RaceFormState {
  if (race === null) {
    return { name: '', date: '', lane: 'run', distance: 'Marathon', otherKm: '', priority: 'A', tentative: false, result: '' };
  }
  return {
    name: race.name,
    date: race.date,
    lane: race.lane,
    ...storedDistance(race),
    priority: race.priority,
    tentative: race.tentative === true,
    result: race.resultTimeS !== undefined ? formatTime(race.resultTimeS) : '',
  };
}

/** The form after a change of some fields: running distances are not offered for rides. */
export function withRaceFormChange(form: RaceFormState, change: Partial<RaceFormState>): RaceFormState {
  const next = { ...form, ...change };
  return next.lane === 'ride' && presetMetres(next.distance) !== null ? { ...next, distance: 'None' } : next;
}

function presetMetres(label: string): number | null {
  return raceDistancePresets.find((preset) => preset.label === label)?.metres ?? null;
}

/** Metres, null for no distance, or NaN when the typed km are not a positive number within the bound. */
export function raceFormDistance(form: RaceFormState): number | null {
  if (form.distance === 'None') return null;
  if (form.distance === 'Other') {
    const km = readBoundedNumber(form.otherKm, numberBounds.raceKm);
    return km !== null && km > 0 ? kmTextToMetres(form.otherKm) : Number.NaN;
  }
  return presetMetres(form.distance) ?? Number.NaN;
}

/**
 * The result field: empty while not raced, else a time the store keeps over the form's distance when it
 * has a valid one, for a race whose day has come.
 */
export function raceResultRule(form: RaceFormState, today: string): TimeRule {
  const distanceM = raceFormDistance(form);
  const knownM = distanceM === null || Number.isNaN(distanceM) ? null : distanceM;
  // The field answers before a name is typed: the refusal then names the distance.
  const name = form.name.trim() || (knownM !== null ? formatRaceDistance(knownM) : 'The race');
  return {
    message: 'Result must look like 3:08:12 (or 19:08).',
    optional: true,
    plausible: (seconds) => resultAheadRefusal(name, form.date, today) ?? implausibleResult(name, knownM, seconds),
  };
}

/** Why the typed result is refused at its field, or null. */
export function raceResultRefusal(form: RaceFormState, today: string): string | null {
  return refusalOf(readTimeField(form.result, raceResultRule(form, today)));
}

/** The km of an "Other" distance: one message, its bound's, for every text it refuses. */
export const otherKmRule: NumberRule = { label: 'Distance', bound: numberBounds.raceKm };

export function validateRaceForm(form: RaceFormState, today: string): string[] {
  const messages: string[] = [];
  if (form.name.trim() === '') messages.push('Name is required.');
  if (!isIsoDateText(form.date)) messages.push('Date is required.');
  if (Number.isNaN(raceFormDistance(form))) messages.push(numberBoundText(otherKmRule.label, otherKmRule.bound));
  const resultRefusal = raceResultRefusal(form, today);
  if (resultRefusal !== null) messages.push(resultRefusal);
  return messages;
}

/** The race as the store writes it, key for key, so that saving an unchanged race changes nothing. */
export function raceFromForm(form: RaceFormState, id: string, today: string): Race {
  const race: Race = {
    id,
    name: form.name.trim(),
    date: form.date,
    lane: form.lane,
    distanceM: raceFormDistance(form),
    priority: form.priority,
  };
  if (form.tentative) race.tentative = true;
  const result = readTimeField(form.result, raceResultRule(form, today));
  if (result.ok && result.value !== null) race.resultTimeS = result.value;
  return race;
}

export function formatRaceDistance(metres: number | null): string {
  if (metres === null) return '—';
  return presetLabelOf(metres) ?? `${formatKm(metres / 1000)} km`;
}
