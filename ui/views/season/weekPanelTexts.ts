/**
 * The texts of the Season view's week panel, and which alternatives it offers for a key session: other
 * formats of the current type, and the first format of every other type.
 *
 * @example
 *   currentOptionStatus(session) // "The plan's", or "Chosen here · edited in Week"
 */
import { findCatalogueBlock } from '../../engine/catalogue/blockCatalogue';
import { formatDate } from '../../engine/dates/dates';
import { formatTime } from '../../engine/dates/durations';
import { qualityMinutesSummary, type SessionAlternative } from '../../engine/season/sessionAlternatives';
import { slotType, type WindowWeek } from '../../engine/season/windowWeeks';
import type { Block, Session } from '../../engine/types';
import { sessionTypeLabels } from '../../engine/workouts/workout';
import { shortBlockName } from '../shared/phases';
import { focusPhaseWords, weekdayShort } from './seasonTexts';
import { rowKm } from './ledgerRows';

export function panelLabel(row: WindowWeek): string {
  return `Week of ${formatDate(row.weekStart)}`;
}

/** "Week 5 · Build · lighter week". */
export function panelWeekLine(row: WindowWeek): string {
  let text = `Week ${row.n}`;
  if (row.block) text += ` · ${shortBlockName(row.block)}`;
  if (row.lighter) text += ' · lighter week';
  return text;
}

/** "2 Feb 2026 · 55 km", with "(52 run)" for a past week. */
export function panelHeading(row: WindowWeek): string {
  let text = `${formatDate(row.weekStart)} · ${rowKm(row)} km`;
  if (row.past && row.doneKm !== null) text += ` (${row.doneKm} run)`;
  return text;
}

export function panelRaceLine(row: WindowWeek): string | null {
  const race = row.race;
  return race ? `${race.priority} race: ${race.name} on ${formatDate(race.date)}` : null;
}

/** The block note before its method link. */
export function blockNoteText(block: Block): string {
  const description = findCatalogueBlock('run', block.kind)?.description;
  let text = description ? `${description} ` : '';
  text += 'Paceloom picks each key session from the phase';
  if (block.focus?.phase) text += ` (${focusPhaseWords[block.focus.phase]})`;
  return `${text} and rotates its format week by week so the stimulus varies; every option below is sized to the same day.`;
}

export function noKeySessionText(row: WindowWeek): string {
  return `No key session this week: easy running${row.race ? ' and the race' : ''}.`;
}

export function isLongRun(session: Session): boolean {
  return session.type === 'long' || slotType(session.id) === 'long';
}

/** Section headings in order: "Long run · Sun", "Fitness test · Wed", "Key session 1 · Tue" … */
export function sectionHeadings(sessions: readonly Session[]): string[] {
  let count = 0;
  return sessions.map((session) => {
    const kind = isLongRun(session) ? 'Long run' : session.type === 'test' ? 'Fitness test' : `Key session ${++count}`;
    return `${kind} · ${weekdayShort(session.date)}`;
  });
}

export function currentOptionStatus(session: Session): string {
  return `${session.chosen ? 'Chosen here' : "The plan's"}${session.edited ? ' · edited in Week' : ''}`;
}

/** "20′ threshold · 12 km · 1:02:00". */
export function optionSummary(session: Session, vdot: number): string {
  return `${qualityMinutesSummary(session, vdot)} · ${session.km} km · ${formatTime(session.durationS)}`;
}

export interface PanelOption {
  alternative: SessionAlternative;
  /** The plan's own session: choosing it clears the choice. */
  own: boolean;
}

/**
 * The other formats of the current type; with a choice in force the plan's own session leads, so the way
 * back stays one click away.
 */
export function otherFormats(alternatives: readonly SessionAlternative[], current: Session): PanelOption[] {
  const [own, ...rest] = alternatives;
  if (!own) return [];
  const formats: PanelOption[] = rest
    .filter((alternative) => alternative.session.type === current.type && alternative.session.title !== current.title)
    .map((alternative) => ({ alternative, own: false }));
  return current.chosen && own.session.title !== current.title ? [{ alternative: own, own: true }, ...formats] : formats;
}

/** The first alternative of every type other than the current one. */
export function otherTypes(alternatives: readonly SessionAlternative[], current: Session): PanelOption[] {
  const seen = new Set([current.type]);
  const options: PanelOption[] = [];
  alternatives.forEach((alternative, i) => {
    if (seen.has(alternative.session.type)) return;
    seen.add(alternative.session.type);
    options.push({ alternative, own: i === 0 });
  });
  return options;
}

export function otherFormatsLabel(current: Session): string {
  return `Other ${sessionTypeLabels[current.type].toLowerCase()} formats`;
}

/** "Long run" for a long-run variant, else the type's label. */
export function optionTypeLabel(alternative: SessionAlternative): string {
  return alternative.choice.long ? 'Long run' : sessionTypeLabels[alternative.session.type];
}
