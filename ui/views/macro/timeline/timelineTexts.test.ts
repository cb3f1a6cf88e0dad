import { describe, expect, it } from 'vitest';
import type { Finding, Severity } from '../../../engine/checks/finding';
import { laneWeeks } from '../../../engine/plan/plan';
import { makeBlock, makePlan, makeRace } from '../../../engine/plan/fixtures';
import {
  blockAriaLabel,
  blockBadge,
  blockText,
  blockTitle,
  dragTooltipText,
  raceMarkerLabel,
  raceMarkerTitle,
  shortRaceName,
  weekTooltipText,
} from './timelineTexts';

describe('race markers', () => {
  it.each([
    ['Berlin Marathon', 'Berlin'],
    ['Marathon Marathon', 'Marathon'],
    ['Liège–Bastogne–Liège Challenge', 'LBL'],
    ['Amstel Gold Challenge Challenge', 'Amstel Gold Challenge'],
    ['Parkrun', 'Parkrun'],
  ])('shortRaceName(%s) = %s', (name, short) => {
    expect(shortRaceName(name)).toBe(short);
  });

  it('names the date, TBC for a tentative race, and the priority', () => {
    const confirmed = makeRace({ name: 'Berlin Marathon', date: '2027-09-26', priority: 'A' });
    const tentative = makeRace({ name: 'Liège–Bastogne–Liège Challenge', date: '2027-04-25', priority: 'B', tentative: true });
    expect(raceMarkerTitle(confirmed)).toBe('Berlin Marathon · 26 Sept 2027 · A race');
    expect(raceMarkerLabel(confirmed)).toBe('Berlin');
    expect(raceMarkerTitle(tentative)).toBe('Liège–Bastogne–Liège Challenge · 25 Apr 2027 (date TBC) · B race');
    expect(raceMarkerLabel(tentative)).toBe('LBL (TBC)');
  });
});

describe('block texts', () => {
  const base = makeBlock({ name: 'Marathon · Base', weeks: 8, startKm: 40, peakKm: 55 });
  const steady = makeBlock({ name: 'Half · Marathon-specific', weeks: 1, startKm: 50, peakKm: 50 });

  it.each([
    // block, width px, text: none under 18 px, the abbreviation to 44, the short name, its km over 90
    [base, 17.9, null],
    [base, 18, { name: 'Bas', km: null }],
    [base, 44, { name: 'Bas', km: null }],
    [base, 44.1, { name: 'Base', km: null }],
    [base, 90, { name: 'Base', km: null }],
    [base, 90.1, { name: 'Base', km: '40→55 km' }],
    [steady, 30, { name: 'Spe', km: null }],
    [steady, 120, { name: 'Specific', km: '50 km' }],
    [makeBlock({ name: '10K (local) prep' }), 30, { name: '10K', km: null }],
  ])('%#: at %s px', (block, width, text) => {
    expect(blockText(block, width)).toEqual(text);
  });

  it('titles a block with its km, the commute of a cycling block, and labels its length', () => {
    expect(blockTitle(base, 0)).toBe('Marathon · Base: 8 wk, 40 → 55 km. Drag to move, drag an edge to resize.');
    expect(blockTitle(base, 35)).toBe('Marathon · Base: 8 wk, 40 → 55 km (+35 commute). Drag to move, drag an edge to resize.');
    expect(blockAriaLabel(base)).toBe('Marathon · Base, 8 weeks');
    expect(blockAriaLabel(steady)).toBe('Half · Marathon-specific, 1 week');
  });

  const finding = (severity: Severity) => ({ id: severity, rule: 'volume-jump', severity, title: '', detail: '' }) as Finding;
  it.each([
    [[], null],
    [['info', 'info'], null],
    [['info', 'warning'], { severity: 'warning', label: '2 finding(s)' }],
    [['warning', 'critical', 'info'], { severity: 'critical', label: '3 finding(s)' }],
  ] as const)('a badge for findings %j', (severities, badge) => {
    expect(blockBadge(severities.map(finding))).toEqual(badge);
  });
});

describe('tooltips', () => {
  const run = makeBlock({ id: 'run', name: 'Marathon · Build', startWeek: '2026-12-28', weeks: 10, startKm: 50, peakKm: 70, overrides: { '2': 61 } });
  const ride = makeBlock({ id: 'ride', lane: 'ride', kind: 'cycling', name: 'Spring rides', startWeek: '2027-01-04', weeks: 4, startKm: 80, peakKm: 80 });
  const plan = makePlan({ blocks: [run, ride], commute: { kmPerWeek: 30, exceptions: {} } });
  const week = (lane: 'run' | 'ride', monday: string) => laneWeeks(plan, lane, monday, monday)[0];

  it('tells the plan of an edited week inside both lanes, and its actuals', () => {
    const monday = '2027-01-11';
    expect(weekTooltipText(monday, week('run', monday), week('ride', monday), { runKm: 58.6, rideKm: 101.2 }, plan)).toEqual({
      title: 'Week of 11 Jan 2027',
      runRow: { label: 'Running plan', value: '61 km' },
      runBlockLine: 'Marathon · Build, week 3/10 (edited)',
      rideRow: { label: 'Cycling plan', value: '110 km' },
      rideLine: 'commute 30 + Spring rides 80',
      actualRows: [
        { label: 'Running actual', value: '59 km' },
        { label: 'Cycling actual', value: '101 km' },
      ],
    });
  });

  it('shows a dash for a week without a running block, and the commute alone', () => {
    const monday = '2026-12-21';
    const text = weekTooltipText(monday, week('run', monday), week('ride', monday), null, plan);
    expect([text.runRow.value, text.runBlockLine, text.rideRow.value, text.rideLine, text.actualRows]).toEqual([
      '—',
      null,
      '30 km',
      'commute 30',
      [],
    ]);
  });

  it('shows where a dragged block would start and how long it is', () => {
    expect(dragTooltipText(run)).toEqual({
      title: 'Marathon · Build',
      rows: [
        { label: 'Starts', value: '28 Dec 2026' },
        { label: 'Length', value: '10 weeks' },
      ],
      hint: 'Release to save · drag back to cancel',
    });
  });
});
