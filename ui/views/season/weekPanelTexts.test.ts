import { describe, expect, it } from 'vitest';
import { sessionAlternatives } from '../../engine/season/sessionAlternatives';
import type { Session, WeekEdits } from '../../engine/types';
import { ledgerContext, ledgerPlan, ledgerRows, rowOf } from './ledgerFixtures';
import {
  blockNoteText,
  currentOptionStatus,
  noKeySessionText,
  optionSummary,
  optionTypeLabel,
  otherFormats,
  otherFormatsLabel,
  otherTypes,
  panelHeading,
  panelRaceLine,
  panelWeekLine,
  sectionHeadings,
} from './weekPanelTexts';

const rows = ledgerRows('2026-02-18');
const lighterRows = ledgerRows('2026-01-07');

describe('the panel head', () => {
  it.each([
    ['a past week', rowOf(rows, '2026-02-09'), 'Week 8 · Build', '9 Feb 2026 · 58 km (48 run)', null],
    ['a lighter week', rowOf(lighterRows, '2026-02-16'), 'Week 9 · Build · lighter week', '16 Feb 2026 · 47 km', null],
    ['a past week outside every block', rowOf(lighterRows, '2025-12-22'), 'Week 1', '22 Dec 2025 · 0 km (48 run)', null],
    ['the race week', rowOf(rows, '2026-04-06'), 'Week 16 · Taper', '6 Apr 2026 · 35 km', 'A race: Spring Marathon on 12 Apr 2026'],
  ])('%s', (_, row, line, heading, race) => {
    expect([panelWeekLine(row), panelHeading(row), panelRaceLine(row)]).toEqual([line, heading, race]);
  });

  it('describes the block, with its focus phase when it has one', () => {
    const build = rowOf(rows, '2026-03-02').block;
    const taper = rowOf(rows, '2026-04-06').block;
    expect(build && blockNoteText(build)).toBe(
      'Marathon-specific build: long runs, marathon-pace work, peak volume. Paceloom picks each key session from the phase (race-specific) and rotates its format week by week so the stimulus varies; every option below is sized to the same day.',
    );
    expect(taper && blockNoteText(taper)).toBe(
      'Volume drops, intensity stays; ends on race day. Paceloom picks each key session from the phase and rotates its format week by week so the stimulus varies; every option below is sized to the same day.',
    );
  });

  it('says why a week has no key session', () => {
    expect(noKeySessionText(rows[0])).toBe('No key session this week: easy running.');
    expect(noKeySessionText({ ...rowOf(rows, '2026-04-06'), keySessions: [] })).toBe('No key session this week: easy running and the race.');
  });
});

describe('key-session sections', () => {
  it('heads the long run, the test and the numbered key sessions with their weekdays', () => {
    expect(sectionHeadings(rowOf(rows, '2026-02-23').keySessions)).toEqual(['Key session 1 · Tue', 'Fitness test · Thu', 'Long run · Sun']);
    expect(sectionHeadings(rowOf(rows, '2026-03-02').keySessions)).toEqual(['Key session 1 · Tue', 'Key session 2 · Thu', 'Long run · Sun']);
  });

  const session = { title: 'Intervals', type: 'intervals' } as Session;
  it.each([
    ["the plan's", {}, "The plan's"],
    ['chosen here', { chosen: true }, 'Chosen here'],
    ['chosen, then edited in Week', { chosen: true, edited: true }, 'Chosen here · edited in Week'],
    ['edited in Week only', { edited: true }, "The plan's · edited in Week"],
  ])('status of %s', (_, fields, text) => {
    expect(currentOptionStatus({ ...session, ...fields })).toBe(text);
  });

  it('sums up an option as quality minutes, km and time', () => {
    expect(optionSummary(rowOf(rows, '2026-03-02').keySessions[0], ledgerContext.vdot)).toBe('19′ VO2max & speed · 9.6 km · 46:11');
  });
});

describe('the alternatives offered', () => {
  const monday = '2026-03-02';
  const id = `${monday}:run:1:intervals`;
  const plans = sessionAlternatives(ledgerPlan, monday, ledgerContext, id, undefined);
  const titles = (options: ReturnType<typeof otherFormats>) => options.map((o) => `${o.alternative.session.title}${o.own ? ' (own)' : ''}`);

  it("offers the plan's session's other formats, and the first format of every other type", () => {
    const current = rowOf(rows, monday).keySessions[0];
    expect(titles(otherFormats(plans, current))).toEqual([
      'Intervals 4×1 km / 400 m @ I',
      'Intervals 5×3′ / 2′ @ I',
      'Intervals 5×800 m / 400 m @ I',
      'Intervals 3×1.2 km / 400 m @ I',
    ]);
    expect(otherFormatsLabel(current)).toBe('Other intervals formats');
    const others = otherTypes(plans, current);
    expect(titles(others)[0]).toBe('Threshold 5×1 km / 1′ @ T');
    expect(others.map((o) => optionTypeLabel(o.alternative))).toEqual([
      'Threshold',
      'Repetitions',
      'Marathon pace',
      'Progression run',
      'Fartlek',
      'Hill repeats',
      'Easy + hill sprints',
    ]);
  });

  it("puts the plan's own session first once another format is chosen, and among the other types", () => {
    const edits: WeekEdits = { weekStart: monday, sessions: { [id]: { choice: { type: 'threshold', format: 3 } } }, added: [] };
    const current = ledgerRows('2026-02-18', new Map([[monday, edits]])).find((r) => r.weekStart === monday)?.keySessions[0] as Session;
    expect([current.title, current.chosen]).toEqual(['Tempo run 6 km @ T', true]);
    const alternatives = sessionAlternatives(ledgerPlan, monday, ledgerContext, id, edits);
    expect(titles(otherFormats(alternatives, current))).toEqual([
      'Intervals 3×1.6 km / 600 m @ I (own)',
      'Threshold 5×1 km / 1′ @ T',
      'Threshold 2×10′ / 2′ @ T',
      'Threshold 2×2 km / 1′30″ @ T',
      'Threshold 2×3 km / 2′ @ T',
    ]);
    expect(titles(otherTypes(alternatives, current))[0]).toBe('Intervals 3×1.6 km / 600 m @ I (own)');
  });

  it('names long-run variants "Long run"', () => {
    const long = sessionAlternatives(ledgerPlan, monday, ledgerContext, `${monday}:run:6:long`, undefined);
    expect(long.slice(1).map(optionTypeLabel)).toEqual(['Long run', 'Long run']);
  });
});
