/**
 * The example plan of the week generator's tests: a 4-week marathon base block, an 8-week specific build,
 * a 2-week taper to the Spring Marathon on Sunday 2026-04-12, and 50 km of commuting a week; planned at
 * VDOT 50 with the default load model, two gym sessions and a test in the week of 2026-02-23.
 */
import { makeBlock, makePlan, makeRace } from '../plan/fixtures';
import { type PlanningContext, defaultLoadModel } from '../model/loadModel';
import type { Plan, Session } from '../types';

export const examplePlan: Plan = makePlan({
  blocks: [
    makeBlock({ id: 'base', kind: 'base', name: 'Base', startWeek: '2026-01-05', weeks: 4, startKm: 40, peakKm: 50, cutbackEvery: 4, focus: { distance: 'marathon', phase: 'base' } }),
    makeBlock({ id: 'build', kind: 'build', name: 'Build', startWeek: '2026-02-02', weeks: 8, startKm: 55, peakKm: 75, focus: { distance: 'marathon', stage: 'specific', phase: 'specific' } }),
    makeBlock({ id: 'taper', kind: 'taper', name: 'Taper', startWeek: '2026-03-30', weeks: 2, startKm: 50, peakKm: 35, focus: { distance: 'marathon' } }),
  ],
  races: [makeRace({ id: 'spring', name: 'Spring Marathon', date: '2026-04-12', distanceM: 42195 })],
  commute: { kmPerWeek: 50, exceptions: {} },
});

export function makeContext(fields: Partial<PlanningContext> = {}): PlanningContext {
  return { vdot: 50, model: defaultLoadModel, testWeeks: new Set(['2026-02-23']), gymPerWeek: 2, ...fields };
}

/** A session as a table row: id, title, km, duration in seconds and load. */
export function row(session: Session): [string, string, number, number, number] {
  return [session.id, session.title, session.km, session.durationS, session.load];
}
