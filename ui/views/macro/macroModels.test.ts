import { peakFromInput, peakRefusal, peakRefusedText } from '../../engine/library/typedPeak';
import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from '../../engine/plan/fixtures';
import { defaultLoadModel } from '../../engine/model/loadModel';
import { blocksTableRows, commuteCardShown, dropPlanWeeks, recentRunKm, shownPlan } from './macroModel';
import {
  addedBlockName,
  initialLibraryForm,
  keySessionsAtPeak,
  libraryCurrentKm,
  libraryDistanceOf,
  libraryOutcome,
  libraryRefused,
  libraryWarnings,
  weeksRefusedText,
  withTypedWeeks,
  replacementText,
  raceChoiceText,
  raceChoiceTitle,
  withTypedPeak,
} from './planLibraryModel';

// A Wednesday: this week's Monday is 2 Mar, the next 9 Mar.
const today = '2026-03-04';

describe('library distances', () => {
  it.each<[number | null, string | null]>([
    [5_000, '5k'],
    [10_300, '10k'],
    [10_301, null],
    [21_097.5, 'half'],
    [42_000, 'marathon'],
    [40_000, null],
    [15_000, null],
    [null, null],
    [0, null],
  ])('%s m → %s', (metres, distance) => expect(libraryDistanceOf(metres)).toBe(distance));
});

describe('library start values', () => {
  it('starts on next Monday with a marathon of 18 weeks when no run race is ahead', () => {
    const plan = makePlan({ races: [makeRace({ date: '2026-02-01' }), makeRace({ id: 'r2', lane: 'ride', date: '2026-06-01' })] });
    expect(initialLibraryForm(plan, today)).toEqual({
      mode: 'start',
      raceId: '',
      distance: 'marathon',
      weeks: 18,
      peakOverride: null,
      emphasis: '',
      addRecovery: true,
      startWeek: '2026-03-09',
    });
  });

  it('fits the first race of a library distance, else the first race with the marathon', () => {
    const odd = makeRace({ id: 'odd', distanceM: 40_000, date: '2026-05-01' });
    const half = makeRace({ id: 'half', distanceM: 21_100, date: '2026-06-01' });
    expect(initialLibraryForm(makePlan({ races: [half, odd] }), today)).toMatchObject({ mode: 'race', raceId: 'half', distance: 'half', weeks: 14 });
    expect(initialLibraryForm(makePlan({ races: [odd] }), today)).toMatchObject({ mode: 'race', raceId: 'odd', distance: 'marathon', weeks: 18 });
  });

  it.each<[string, number | null]>([
    ['10', 10],
    ['24', 24],
    ['', null],
    ['0', null],
    ['14.4', null],
    ['3', null],
    ['40', null],
  ])('a typed length of %j gives %s weeks, never another length', (text, weeks) => {
    const form = { ...initialLibraryForm(makePlan({ races: [makeRace({ date: '2026-10-04' })] }), today), weeks: 18 };
    const typed = withTypedWeeks(form, text);
    expect([typed.weeks, typed.refusedWeeksText]).toEqual(weeks === null ? [18, text] : [weeks, undefined]);
  });

  it.each<[string, number | null]>([
    ['', null],
    ['0', null],
    ['72', 72],
    ['250', 250],
    ['0.5', null],
    ['14.9', null],
    ['15', 15],
    ['1000', 1000],
  ])('a typed peak of %j overrides with %s', (text, peak) => expect(peakFromInput(text)).toBe(peak));

  it.each(['1O', 'abc', '1e1', '12,5'])('refuses a typed length of %j with its message: nothing to preview or apply', (text) => {
    const plan = makePlan({ races: [makeRace({ date: '2026-10-04' })] });
    const form = initialLibraryForm(plan, today);
    const typed = withTypedWeeks(form, text);
    expect(typed).toMatchObject({ weeks: form.weeks, refusedWeeksText: text });
    expect(libraryOutcome(typed, plan, today, new Map()).application).toBeNull();
    const mended = withTypedWeeks(typed, '12');
    expect([mended.weeks, mended.refusedWeeksText]).toEqual([12, undefined]);
    expect(libraryOutcome(mended, plan, today, new Map()).application).not.toBeNull();
    expect(weeksRefusedText).toBe('Length (weeks) must be a whole number from 10 to 24.');
  });

  it.each(['-3', 'abc', '8O', '1e3', '7,5', '1001', '99999999', '0.5', '5', '14.9'])('refuses a typed peak of %j with its message: nothing to preview or apply', (text) => {
    const plan = makePlan({ races: [makeRace({ date: '2026-10-04' })] });
    const typed = withTypedPeak(initialLibraryForm(plan, today), text);
    expect(typed).toMatchObject({ peakOverride: null, refusedPeakText: text });
    expect(peakRefusal(text)).toBe(peakRefusedText);
    expect(libraryOutcome(typed, plan, today, new Map()).application).toBeNull();
    const mended = withTypedPeak(typed, '60');
    expect(mended.refusedPeakText).toBeUndefined();
    expect(libraryOutcome(mended, plan, today, new Map()).application).not.toBeNull();
    expect(peakRefusedText).toBe('Peak km/week must be a number from 15 to 1000, or 0 for the suggested peak.');
  });
});

describe('library outcome', () => {
  const race = (date: string) => makePlan({ races: [makeRace({ date })] });
  const form = (plan: ReturnType<typeof makePlan>) => initialLibraryForm(plan, today);

  it('refuses a race only 8 weeks away and says so', () => {
    const plan = race('2026-05-03'); // the Sunday of the 8th week from next Monday
    const outcome = libraryOutcome(form(plan), plan, today, new Map());
    expect(outcome.weeksAvailable).toBe(8);
    expect(outcome.raceTooClose).toBe(true);
    expect(libraryWarnings(outcome)).toContain('The race is only 8 weeks away; plans need 10+ weeks.');
  });

  it('counts a race next week as one week away', () => {
    const plan = race('2026-03-15');
    expect(libraryWarnings(libraryOutcome(form(plan), plan, today, new Map()))).toContain('The race is only 1 week away; plans need 10+ weeks.');
  });

  it('warns that an 18-week plan to a race 12 weeks away starts in the past', () => {
    const plan = race('2026-05-31');
    const outcome = libraryOutcome(form(plan), plan, today, new Map());
    expect([outcome.weeksAvailable, outcome.raceTooClose, outcome.startsInPast]).toEqual([12, false, true]);
    expect(libraryWarnings(outcome)).toContain('This plan would start on 26 Jan 2026, in the past: shorten it to 12 weeks or pick a later race.');
  });

  it.each([
    ['a week in the past', { mode: 'start', startWeek: '2020-01-06' }, 'This plan would start on 6 Jan 2020, in the past: pick a later week.'],
    ['a week whose plan runs into 2100', { mode: 'start', startWeek: '2099-12-28' }, 'This plan would run past 31 Dec 2099, the last day Paceloom keeps: pick an earlier week.'],
    ['a late race with its recovery after 2099', { raceId: 'late' }, 'This plan would run past 31 Dec 2099, the last day Paceloom keeps: leave out the recovery after the race.'],
  ] as const)('refuses a plan placed from %s, saying what helps', (_, fields, warning) => {
    const plan = makePlan({ races: [makeRace({ id: 'late', date: '2099-12-31' })] });
    const outcome = libraryOutcome({ ...form(plan), ...fields }, plan, today, new Map());
    expect(libraryWarnings(outcome)).toEqual([warning]);
    expect(libraryRefused(outcome)).toBe(true);
    expect(libraryRefused(libraryOutcome(form(race('2026-10-04')), race('2026-10-04'), today, new Map()))).toBe(false);
  });

  it.each([
    ['empty', 'Starts (week of) is required.'],
    ['invalid', 'Starts (week of): type a real day as dd/mm/yyyy.'],
  ] as const)('places nothing while the start week is %s, and says why', (startEntry, problem) => {
    const plan = makePlan();
    const outcome = libraryOutcome({ ...form(plan), mode: 'start', startWeek: '', startEntry }, plan, today, new Map());
    expect([outcome.raceDate, outcome.application, outcome.startProblem]).toEqual([null, null, problem]);
    expect(libraryWarnings(outcome)).toEqual([problem]);
  });

  it('places a plan from the start week without a race, ending on its last Sunday, labelled by its answers', () => {
    const plan = makePlan();
    const outcome = libraryOutcome(form(plan), plan, today, new Map([['2026-02-23', 40]]));
    expect(outcome.raceDate).toBe('2026-07-12');
    expect(outcome.application?.startWeek).toBe('2026-03-09');
    expect(outcome.currentKm).toBe(40);
    expect(outcome.label).toBe(`Marathon, 18 weeks, peak ${outcome.suggestion.km} km`);
    expect(outcome.application?.added.at(-1)?.kind).toBe('recovery');
  });

  it('lists the key runs of the build block’s peak week, easy runs left out', () => {
    const plan = makePlan();
    const { application } = libraryOutcome(form(plan), plan, today, new Map([['2026-02-23', 50]]));
    expect(keySessionsAtPeak(plan, application!, { vdot: 50, model: defaultLoadModel, testWeeks: new Set() })).toEqual([
      'Intervals 5×1 km / 400 m @ I',
      'Medium-long run 13.5 km',
      'Marathon pace 2×4.5 km / 1 km easy @ MP',
      'Long run 19.5 km',
    ]);
  });

  it('takes the current km from the weeks present only; the view counts missing weeks as 0', () => {
    const runKm = new Map([
      ['2026-02-23', 40],
      ['2026-02-09', 30],
      ['2026-03-02', 99],
    ]);
    expect(libraryCurrentKm(runKm, today)).toBe(35);
    expect(recentRunKm(runKm, today)).toBe(17.5);
    expect(libraryCurrentKm(new Map(), today)).toBeUndefined();
    expect(recentRunKm(new Map([['2026-03-02', 50]]), today)).toBeNull();
  });

  it('says which blocks the plan replaces, shortens, removes or splits', () => {
    const block = (name: string) => makeBlock({ name });
    const text = replacementText({
      removed: [block('Base'), block('Volume')],
      trimmed: [
        { before: block('Long'), after: [] },
        { before: block('Spring'), after: [makeBlock({ weeks: 3 })] },
        { before: block('Year'), after: [block('a'), block('b')] },
        { before: block('Hills'), after: [makeBlock({ weeks: 1 })] },
      ],
    } as unknown as Parameters<typeof replacementText>[0]);
    expect(text).toBe(
      'Replaces “Base”, “Volume”. Removes “Long”. Shortens “Spring” to 3 weeks. Splits “Year” around the plan. Shortens “Hills” to 1 week. ',
    );
  });

  it.each<[string, string, string, string]>([
    ['Marathon · Base', 'base', 'Base', 'plan-phases'],
    ['Marathon · Taper', 'taper', 'Taper', 'taper-shape'],
    ['Recovery', 'recovery', 'Recovery', 'recovery-block'],
  ])('names the added block %j by %j', (name, kind, shown, method) =>
    expect(addedBlockName(makeBlock({ name, kind: kind as 'base' }))).toEqual({ name: shown, method }),
  );
});

describe('the view’s plan', () => {
  const run = makeBlock({ id: 'run', startWeek: '2026-03-02' });
  const ride = makeBlock({ id: 'ride', lane: 'ride', kind: 'cycling', name: 'Summer rides', startWeek: '2026-06-01', weeks: 2, startKm: 100, peakKm: 120 });
  const plan = makePlan({ blocks: [run, ride], commute: { kmPerWeek: 40, exceptions: {} } });

  it('lists cycling blocks before running blocks, with their lane texts and weekly km', () => {
    const rows = blocksTableRows({ ...plan, blocks: [makeBlock({ id: 'late', startWeek: '2026-09-07', weeks: 1 }), run, ride] });
    expect(rows.map((row) => [row.id, row.lane])).toEqual([
      ['ride', 'Cycling (+40 commute)'],
      ['run', 'Running'],
      ['late', 'Running'],
    ]);
    expect(rows[0]).toMatchObject({ name: 'Summer rides', from: '1 Jun 2026', to: '14 Jun 2026', weeks: 2, kmPerWeek: '100 · 120' });
  });

  it('shows the library preview while the library is open, else the edited block', () => {
    const edited = { ...run, weeks: 4 };
    const added = makeBlock({ id: 'new' });
    const libraryChange = { before: [run], after: [added] };
    expect(shownPlan(plan, { libraryOpen: true, libraryChange, editPreview: edited }).blocks.map((b) => b.id)).toEqual(['ride', 'new']);
    expect(shownPlan(plan, { libraryOpen: false, libraryChange, editPreview: edited }).blocks[0]).toBe(edited);
    expect(shownPlan(plan, { libraryOpen: false, libraryChange: null, editPreview: makeBlock({ id: 'gone' }) })).toBe(plan);
    expect(dropPlanWeeks([added, added])).toBe(16);
    expect(dropPlanWeeks(undefined)).toBeUndefined();
  });

  it('shows the commute card for a commute, a ride block, a past ride, or when asked', () => {
    const none = makePlan();
    const noRides = new Map([['2026-02-23', { runKm: 40, rideKm: 0 }]]);
    expect(commuteCardShown(none, noRides, false)).toBe(false);
    expect(commuteCardShown(none, new Map([['2026-02-23', { runKm: 0, rideKm: 12 }]]), false)).toBe(true);
    expect(commuteCardShown(makePlan({ blocks: [ride] }), noRides, false)).toBe(true);
    expect(commuteCardShown(makePlan({ commute: { kmPerWeek: 30, exceptions: {} } }), noRides, false)).toBe(true);
    expect(commuteCardShown(none, noRides, true)).toBe(true);
  });
});

describe('the library\'s race choice', () => {
  const long = 'Grand Riverside International City Ten Kilometre Road Race and Family Festival';
  it.each([
    ['City 10K', 'City 10K · 20 Feb 2027'],
    ['A'.repeat(40), `${'A'.repeat(40)} · 20 Feb 2027`],
    [long, 'Grand Riverside International City Ten… · 20 Feb 2027'],
  ])('%s reads %j, its tooltip the whole name', (name, text) => {
    const race = makeRace({ name, date: '2027-02-20' });
    expect(raceChoiceText(race)).toBe(text);
    expect(raceChoiceTitle(race)).toBe(`${name} · 20 Feb 2027`);
  });
});
