/**
 * The result record of the plan and week checks and the order in which findings are listed. Findings
 * are derived afresh whenever the plan or the date changes; only the ids of ignored findings are stored,
 * so an id must come out the same for the same plan and date.
 */
import type { Block } from '../types';
import { compareText } from './compare';
import type { FindingRule } from './rules';

export type Severity = 'critical' | 'warning' | 'info';

export const severityOrder: Record<Severity, number> = { critical: 0, warning: 1, info: 2 };

/** A one-click fix of a block finding: the fields written over the block. */
export interface BlockFix {
  label: string;
  patch: Partial<Pick<Block, 'kind' | 'peakKm' | 'startKm' | 'overrides' | 'cutbackEvery' | 'cutbackFactor'>>;
}

/** A one-click fix of a week finding: a session moved to another day, or swapped with the run there. */
export interface SessionFix {
  kind: 'swap' | 'move';
  sessionId: string;
  toDate: string;
  /** For a swap: the run that takes the moved session's date. */
  withSessionId?: string;
  label: string;
}

export interface Finding {
  /** The rule's id prefix and the keys of what the finding concerns, joined by colons. */
  id: string;
  rule: FindingRule;
  severity: Severity;
  title: string;
  detail: string;
  fix?: string;
  weekStart?: string;
  blockId?: string;
  raceId?: string;
  goalId?: string;
  sessionId?: string;
  blockAction?: BlockFix;
  action?: SessionFix;
}

/** Critical first, then by week (a finding without a week first); otherwise the given order is kept. */
export function sortFindings(findings: Finding[]): Finding[] {
  return findings
    .map((finding, index) => ({ finding, index }))
    .sort(
      (a, b) =>
        severityOrder[a.finding.severity] - severityOrder[b.finding.severity] ||
        compareText(a.finding.weekStart ?? '', b.finding.weekStart ?? '') ||
        a.index - b.index,
    )
    .map(({ finding }) => finding);
}
