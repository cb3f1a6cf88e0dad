/**
 * Plan rules about races: blocks of a lane that overlap, the taper before an A race, the recovery after
 * a key race or marathon, and A races too close together for a real build.
 */
import { addDays, addWeeks, formatDate, mondayOf, weeksBetween } from '../dates/dates';
import { blockAt, blockEnd, isMarathonRace } from '../plan/plan';
import type { Block, Lane, Plan, Race } from '../types';
import { compareText } from './compare';
import type { Finding } from './finding';
import { countOf } from '../numbers/shown';

export function isUpcoming(race: Race, today: string): boolean {
  return race.date >= today;
}

export function overlapFindings(plan: Plan): Finding[] {
  return (['run', 'ride'] as Lane[]).flatMap((lane) => {
    const blocks = plan.blocks.filter((b) => b.lane === lane).sort((a, b) => compareText(a.startWeek, b.startWeek));
    return blocks.slice(1).flatMap((later, i) => {
      const earlier = blocks[i];
      return later.startWeek <= blockEnd(earlier) ? [overlapFinding(earlier, later)] : [];
    });
  });
}

function overlapFinding(earlier: Block, later: Block): Finding {
  const end = blockEnd(earlier);
  return {
    id: `overlap:${earlier.id}:${later.id}`,
    rule: 'overlap',
    severity: 'critical',
    title: `“${earlier.name}” and “${later.name}” overlap`,
    detail: `Blocks in the same lane can't overlap: “${earlier.name}” ends ${formatDate(end)}, “${later.name}” starts ${formatDate(later.startWeek)}.`,
    fix: `Shorten “${earlier.name}” or move “${later.name}” to start on ${formatDate(addDays(end, 1))}.`,
    weekStart: later.startWeek,
    blockId: later.id,
  };
}

/** An A race should fall in the last week of a taper. */
export function taperFindings(plan: Plan, race: Race): Finding[] {
  if (race.priority !== 'A') return [];
  const raceWeek = mondayOf(race.date);
  const block = blockAt(plan, race.lane, raceWeek);
  const isTaper = block?.kind === 'taper';
  if (block && isTaper && addWeeks(block.startWeek, block.weeks - 1) === raceWeek) return [];
  const when = `${race.name} (${formatDate(race.date)})`;
  let detail = `No block covers race week of ${when}.`;
  if (block && isTaper) {
    detail = `${when} falls in week ${weeksBetween(block.startWeek, raceWeek) + 1} of ${block.weeks} of “${block.name}”. The taper's last week should be race week.`;
  } else if (block) {
    detail = `${when} falls inside “${block.name}”, not at the end of a taper. Arriving fresh matters most for A races.`;
  }
  const finding: Finding = {
    id: `taper:${race.id}`,
    rule: 'taper',
    severity: 'warning',
    title: isTaper ? `Taper doesn't end on ${race.name}` : `No taper before ${race.name}`,
    detail,
    fix: `Place a 2–3 week taper whose last week is ${formatDate(raceWeek)} – ${formatDate(race.date)}.`,
    weekStart: raceWeek,
    raceId: race.id,
  };
  if (block) finding.blockId = block.id;
  return [finding];
}

/**
 * A marathon or an A race should be followed at once by a recovery block of a few weeks. Only the run lane
 * has recovery blocks, so a ride race asks for none: the finding could never be met.
 */
export function recoveryFindings(plan: Plan, race: Race): Finding[] {
  const marathon = isMarathonRace(race);
  if (race.lane !== 'run' || (race.priority !== 'A' && !marathon)) return [];
  const minimum = marathon ? 2 : 1;
  const weekAfter = addWeeks(mondayOf(race.date), 1);
  const block = blockAt(plan, race.lane, weekAfter);
  if (!block || block.kind !== 'recovery' || block.startWeek !== weekAfter) {
    const finding: Finding = {
      id: `recovery:${race.id}`,
      rule: 'recovery',
      severity: 'warning',
      title: `No recovery after ${race.name}`,
      detail: block
        ? `“${block.name}” follows ${race.name} directly. The weeks after a ${marathon ? 'marathon' : 'key race'} are when injuries and burnout start.`
        : `Nothing is planned after ${race.name}. Unplanned post-race weeks are where motivation and fitness usually slip.`,
      fix: `Add a recovery block of ${minimum}–${marathon ? 4 : 2} weeks starting ${formatDate(weekAfter)}.`,
      weekStart: weekAfter,
      raceId: race.id,
    };
    if (block) finding.blockId = block.id;
    return [finding];
  }
  if (block.weeks >= minimum) return [];
  return [
    {
      id: `recovery-short:${race.id}`,
      rule: 'recovery',
      severity: 'info',
      title: `Short recovery after ${race.name}`,
      detail: `“${block.name}” lasts ${block.weeks} week; after a marathon, 2–4 easy weeks are usual.`,
      fix: `Extend the recovery to at least ${minimum} weeks.`,
      weekStart: weekAfter,
      raceId: race.id,
      blockId: block.id,
    },
  ];
}

export function aRacesCloseFindings(plan: Plan, today: string): Finding[] {
  const aRaces = plan.races
    .filter((race) => race.priority === 'A' && isUpcoming(race, today))
    .sort((a, b) => compareText(a.date, b.date));
  return aRaces.slice(1).flatMap((later, i) => {
    const earlier = aRaces[i];
    const minimum = isMarathonRace(earlier) && isMarathonRace(later) ? 12 : 8;
    const gap = weeksBetween(earlier.date, later.date);
    if (gap >= minimum) return [];
    return [
      {
        id: `a-races-close:${earlier.id}:${later.id}`,
        rule: 'a-races-close',
        severity: 'warning',
        title: `A races ${countOf(gap, 'week')} apart`,
        detail: `${earlier.name} and ${later.name} are ${countOf(gap, 'week')} apart; with recovery and taper there's little room for a real build in between (rule of thumb: ≥ ${minimum} weeks).`,
        fix: 'Make one of them a B race, or move it.',
        weekStart: mondayOf(later.date),
        raceId: later.id,
      },
    ];
  });
}
