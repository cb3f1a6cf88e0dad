import { describe, expect, it } from 'vitest';
import { makeRace } from '../../../engine/plan/fixtures';
import type { Race } from '../../../engine/types';
import {
  formatRaceDistance,
  raceFormDistance,
  raceFormState,
  type RaceFormState,
  raceFromForm,
  raceResultRefusal,
  validateRaceForm,
  withRaceFormChange,
} from './raceForm';

// A day after every race of these cases: their results are due.
const today = '2027-06-01';

const filled = (fields: Partial<RaceFormState> = {}): RaceFormState => ({
  ...raceFormState(null),
  name: 'Spring Marathon',
  date: '2027-04-11',
  ...fields,
});

describe('race form start values', () => {
  it('starts a new race as an A-priority run marathon with everything else empty', () => {
    expect(raceFormState(null)).toEqual({
      name: '',
      date: '',
      lane: 'run',
      distance: 'Marathon',
      otherKm: '',
      priority: 'A',
      tentative: false,
      result: '',
    });
  });

  it.each<[string, Partial<Race>, string, string]>([
    ['a marathon run', { distanceM: 42_195 }, 'Marathon', ''],
    ['a half marathon run', { distanceM: 21_097.5 }, 'Half marathon', ''],
    ['a run of 42,000 m (only exact metres map to a preset)', { distanceM: 42_000 }, 'Other', '42'],
    ['a run of 15,300 m', { distanceM: 15_300 }, 'Other', '15.3'],
    ['a run of 0 m', { distanceM: 0 }, 'None', ''],
    ['a run without distance', { distanceM: null }, 'None', ''],
    ['a ride of a marathon’s metres, which keeps its distance', { lane: 'ride', distanceM: 42_195 }, 'Other', '42.195'],
    ['a ride of 100 km', { lane: 'ride', distanceM: 100_000 }, 'Other', '100'],
    ['a ride without distance', { lane: 'ride', distanceM: null }, 'None', ''],
  ])('opens %s with distance %s and km "%s"', (_name, fields, distance, otherKm) => {
    expect(raceFormState(makeRace(fields))).toMatchObject({ distance, otherKm });
  });

  it('reads the result as clock text and the date as confirmed unless marked tentative', () => {
    expect(raceFormState(makeRace({ resultTimeS: 11_292, tentative: true }))).toMatchObject({ result: '3:08:12', tentative: true });
    expect(raceFormState(makeRace({ resultTimeS: 1_148, tentative: false }))).toMatchObject({ result: '19:08', tentative: false });
  });
});

describe('running distances are not offered for rides', () => {
  it('turns a preset into "None" on the switch to cycling, and leaves "None" on the way back', () => {
    const ride = withRaceFormChange(filled(), { lane: 'ride' });
    expect(ride.distance).toBe('None');
    expect(withRaceFormChange(ride, { lane: 'run' }).distance).toBe('None');
  });

  it('keeps "Other" and its km on a ride, and refuses a preset chosen while on a ride', () => {
    const other = filled({ distance: 'Other', otherKm: '180' });
    expect(withRaceFormChange(other, { lane: 'ride' })).toMatchObject({ lane: 'ride', distance: 'Other', otherKm: '180' });
    expect(withRaceFormChange(filled({ lane: 'ride', distance: 'None' }), { distance: '10K' }).distance).toBe('None');
  });
});

describe('race distance from the form', () => {
  it.each<[string, Partial<RaceFormState>, number | null]>([
    ['None', { distance: 'None' }, null],
    ['a preset', { distance: 'Half marathon' }, 21_097.5],
    ['Other 15.3 km, without binary noise', { distance: 'Other', otherKm: '15.3' }, 15_300],
    ['Other 42.195 km', { distance: 'Other', otherKm: '42.195' }, 42_195],
    ['Other with empty km', { distance: 'Other', otherKm: '' }, Number.NaN],
    ['Other 0 km', { distance: 'Other', otherKm: '0' }, Number.NaN],
    ['Other −5 km', { distance: 'Other', otherKm: '-5' }, Number.NaN],
    ['Other with text', { distance: 'Other', otherKm: 'far' }, Number.NaN],
    ['Other with a typo', { distance: 'Other', otherKm: '15,3' }, Number.NaN],
    ['Other 1e9 km', { distance: 'Other', otherKm: '1e9' }, Number.NaN],
    ['Other above the bound', { distance: 'Other', otherKm: '1001' }, Number.NaN],
  ])('%s gives %s', (_name, fields, metres) => {
    expect(raceFormDistance(filled(fields))).toBe(metres);
  });
});

describe('race form messages', () => {
  it('gives every message in order', () => {
    expect(validateRaceForm({ ...raceFormState(null), distance: 'Other', otherKm: '0', result: '3h08' }, today)).toEqual([
      'Name is required.',
      'Date is required.',
      'Distance must be a number from 0.1 to 1000.',
      'Result must look like 3:08:12 (or 19:08).',
    ]);
  });

  it.each([
    ['a blank name', { name: '   ' }, ['Name is required.']],
    ['a date typed without leading zeros', { date: '2027-4-11' }, ['Date is required.']],
    ['a date with a time', { date: '2027-04-11T09:00' }, ['Date is required.']],
    ['a typo in the km', { distance: 'Other', otherKm: '15,3' }, ['Distance must be a number from 0.1 to 1000.']],
    ['km above the bound', { distance: 'Other', otherKm: '5000' }, ['Distance must be a number from 0.1 to 1000.']],
    ['km below the bound', { distance: 'Other', otherKm: '0.05' }, ['Distance must be a number from 0.1 to 1000.']],
  ])('refuses %s', (_name, fields, messages) => {
    expect(validateRaceForm(filled(fields), today)).toEqual(messages);
  });

  it.each<[string, number | undefined]>([
    ['19:08', 1_148],
    ['3:08:12', 11_292],
    ['90:00', 5_400],
    [' 3:08:12 ', 11_292],
    ['3:8:12', 11_292],
    ['', undefined],
    ['   ', undefined],
  ])('accepts the result "%s" and stores %s seconds', (result, seconds) => {
    // Without a distance only the time itself is checked.
    const form = filled({ result, distance: 'None' });
    expect(validateRaceForm(form, today)).toEqual([]);
    expect(raceFromForm(form, 'r1', today).resultTimeS).toBe(seconds);
  });

  it.each(['3:60:00', '3:08:60', '19', '1:02:03:04', '3h08', '3:08:1a', '-1:00', '3:08:', ':19', '３:08', '3.08.12'])(
    'refuses the result "%s"',
    (result) => {
      expect(validateRaceForm(filled({ result }), today)).toEqual(['Result must look like 3:08:12 (or 19:08).']);
    },
  );
});

describe('race results the store would refuse', () => {
  it.each<[string, Partial<RaceFormState>, string]>([
    ['no time at all', { result: '0:00', distance: 'None' }, "Spring Marathon in 0:00 isn't a plausible result."],
    ['a marathon in one second', { result: '0:01' }, "Spring Marathon in 0:01 isn't a plausible result."],
    ['a marathon in 19:08', { result: '19:08' }, "Spring Marathon in 19:08 isn't a plausible result."],
    ['a 5K walked for a day', { distance: '5K', result: '26:00:00' }, "Spring Marathon in 26:00:00 isn't a plausible result."],
    ['a ride faster than the store allows', { lane: 'ride', distance: 'Other', otherKm: '180', result: '4:00:00' }, "Spring Marathon in 4:00:00 isn't a plausible result."],
  ])('refuses %s with the store’s message, so Save stays disabled', (_name, fields, message) => {
    expect(validateRaceForm(filled(fields), today)).toEqual([message]);
  });

  it.each<[string, Partial<RaceFormState>, string]>([
    ['its distance', { name: ' ', result: '19:08' }, "Marathon in 19:08 isn't a plausible result."],
    ['the race, without a distance', { name: '', distance: 'None', result: '0:00' }, "The race in 0:00 isn't a plausible result."],
  ])('names %s in the result’s refusal before a name is typed', (_name, fields, message) => {
    expect(raceResultRefusal(filled(fields), today)).toBe(message);
  });

  it.each<[string, string, string | null]>([
    ['the day after today', '2027-06-02', 'Spring Marathon is still ahead: its result can be entered from its race day on.'],
    ['today', '2027-06-01', null],
    ['yesterday', '2027-05-31', null],
  ])('a result for a race held %s: refused with %j', (_name, date, refusal) => {
    expect(raceResultRefusal(filled({ date, result: '3:08:12' }), today)).toBe(refusal);
    expect(validateRaceForm(filled({ date, result: '3:08:12' }), today)).toEqual(refusal === null ? [] : [refusal]);
    // A race ahead keeps no result; without one it saves as any other.
    expect(validateRaceForm(filled({ date }), today)).toEqual([]);
  });

  it('accepts a result at the edge of the bounds', () => {
    expect(validateRaceForm(filled({ distance: '5K', result: '11:55' }), today)).toEqual([]);
    expect(validateRaceForm(filled({ distance: '10K', result: '3:28:20' }), today)).toEqual([]);
  });
});

describe('race from the form', () => {
  it('trims the name and adds tentative and the result only when given', () => {
    expect(raceFromForm(filled({ name: '  Spring Marathon ', priority: 'B' }), 'r-new', today)).toEqual({
      id: 'r-new',
      name: 'Spring Marathon',
      date: '2027-04-11',
      lane: 'run',
      distanceM: 42_195,
      priority: 'B',
    });
    const full = raceFromForm(filled({ tentative: true, result: '2:59:59', distance: 'None' }), 'r1', today);
    expect(full).toMatchObject({ distanceM: null, tentative: true, resultTimeS: 10_799 });
  });

  // The store writes a race with these keys in this order; the same text means saving it again is no change.
  it.each<[string, Race]>([
    ['a plain run', makeRace()],
    ['a tentative run with a result', makeRace({ tentative: true, resultTimeS: 11_292 })],
    ['a run of 42,000 m', makeRace({ distanceM: 42_000 })],
    ['a ride of a marathon’s metres', makeRace({ lane: 'ride', distanceM: 42_195, priority: 'C' })],
    ['a ride of 15.3 km', makeRace({ lane: 'ride', distanceM: 15_300 })],
    ['a race without distance', makeRace({ distanceM: null })],
  ])('gives back %s unchanged, key for key', (_name, race) => {
    expect(JSON.stringify(raceFromForm(raceFormState(race), race.id, today))).toBe(JSON.stringify(race));
  });
});

describe('race distance text', () => {
  it.each<[number | null, string]>([
    [null, '—'],
    [42_195, 'Marathon'],
    [21_097.5, 'Half marathon'],
    [10_000, '10K'],
    [5_000, '5K'],
    [15_300, '15.3 km'],
    [15_000, '15 km'],
    [42_000, '42 km'],
    [42_196, '42.2 km'],
    [9_950, '10 km'],
    [180_000, '180 km'],
  ])('%s m reads "%s"', (metres, text) => {
    expect(formatRaceDistance(metres)).toBe(text);
  });
});
