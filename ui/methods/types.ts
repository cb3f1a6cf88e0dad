// The shapes of the Methods catalogue: method cards, the sources they cite and the texts they show.
// The catalogue itself is constant data generated from the product text (see tools/transcribe_methods.py).
import type { FindingRule } from '../engine/checks/rules';
import type { EvidenceLevel, MethodArea } from './areas';
import type { MethodCardId } from './cardIds';
import type { SourceId } from './sourceIds';

/** One item of a card's "How it's computed" or "Limits" list; a few items carry a sub-list. */
export type MethodStep = string | NestedStep;

/** An item whose lead text introduces a list of points, optionally closed by a sentence after them. */
export interface NestedStep {
  readonly text: string;
  readonly points: readonly string[];
  readonly after?: string;
}

export interface FormulaInput {
  readonly key: string;
  readonly label: string;
  /** Kept as data; the panel shows only the label. */
  readonly unit?: string;
}

/** A formula template: every `{key}` placeholder is one of `inputs`, and every input occurs in it. */
export interface MethodFormula {
  readonly formula: string;
  readonly inputs: readonly FormulaInput[];
}

export type SourceRole = 'basis' | 'context';

export interface SourceRef {
  readonly key: SourceId;
  readonly role: SourceRole;
}

/** The table facts of a card: everything but its texts and formula. */
export interface CatalogueEntry {
  readonly name: string;
  readonly area: MethodArea;
  readonly level: EvidenceLevel;
  /** Basis sources first, then context sources. */
  readonly sources: readonly SourceRef[];
  /** Ids in the project's decision log, docs/decisions.md ("D22" …), which is not part of the program. */
  readonly decisions: readonly string[];
  readonly related: readonly MethodCardId[];
  /** The finding rules this card explains. */
  readonly rules?: readonly FindingRule[];
}

export interface CardText {
  readonly summary: string;
  readonly how: readonly MethodStep[];
  readonly caveats?: readonly MethodStep[];
}

export interface MethodCard extends CatalogueEntry, CardText {
  readonly id: MethodCardId;
  readonly formula?: string;
  /** Present exactly when `formula` is. */
  readonly inputs?: readonly FormulaInput[];
}

export type SourceKind = 'paper' | 'book' | 'code' | 'web';

export interface MethodSource {
  readonly kind: SourceKind;
  readonly short: string;
  readonly citation: string;
  readonly doi?: string;
  readonly isbn?: string;
  /** Only where the publisher's address is well known and stable. */
  readonly url?: string;
  /** Shown instead of a link for a source that cannot be linked. */
  readonly noLink?: string;
  readonly supports: string;
  /** ISO date on which the reference and its finding were last checked. */
  readonly verified: string;
}

/** The plain text of a step, sub-list included, for searching and plain rendering. */
export function stepText(step: MethodStep): string {
  if (typeof step === 'string') return step;
  return [step.text, ...step.points, ...(step.after ? [step.after] : [])].join(' ');
}
