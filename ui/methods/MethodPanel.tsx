import { useCallback, useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import { useEscapeLayer } from '../platform/hooks/useEscapeLayer';
import { useLatest } from '../platform/hooks/useLatest';
import { evidenceLevelNotes, methodAreas } from './areas';
import { fillFormula, type FormulaValues } from './formulaFill';
import { LevelBadge } from './LevelBadge';
import { findMethodCard } from './lookups';
import { MethodSourceItem } from './MethodSourceItem';
import { MethodSteps } from './MethodSteps';
import type { MethodCard } from './types';

export interface MethodPanelProps {
  card: MethodCard;
  /** The numbers the opening screen passed; none when the card was opened from a list or a chip. */
  values?: FormulaValues;
  canGoBack: boolean;
  onBack: () => void;
  onRelated: (id: string) => void;
  onClose: () => void;
  onShowAll?: () => void;
}

/** The side panel explaining one method card. */
export function MethodPanel({ card, values, canGoBack, onBack, onRelated, onClose, onShowAll }: MethodPanelProps) {
  const panel = useRef<HTMLElement>(null);
  const focusLeft = useDismissal(panel, onClose);

  // Closing gives the focus back to where it was, so keyboard users keep their place; a focus the person
  // already moved on out of the panel stays where they put it. Asked while the panel is still in the page:
  // closed as the focus leaves, WebKit takes the panel down before the focus lands, with none focused.
  useLayoutEffect(() => {
    const before = document.activeElement;
    const root = panel.current;
    return () => {
      const now = document.activeElement;
      const inPanel = now === null || now === document.body || root?.contains(now);
      if (inPanel && !focusLeft() && before instanceof HTMLElement && before.isConnected) before.focus();
    };
  }, [focusLeft]);

  useEffect(() => {
    panel.current?.focus();
    panel.current?.scrollTo?.({ top: 0 });
  }, [card.id]);

  const yourNumbers = values === undefined ? null : fillFormula(card, values);
  const template = values === undefined ? fillFormula(card) : null;
  const sources = [...card.sources.filter((s) => s.role === 'basis'), ...card.sources.filter((s) => s.role === 'context')];
  const related = card.related.flatMap((id) => findMethodCard(id) ?? []);

  return (
    <aside ref={panel} className="method-panel" tabIndex={-1} aria-label={`How this is calculated: ${card.name}`}>
      <div className="method-panel-head">
        {canGoBack && (
          <button type="button" className="link" onClick={onBack}>
            ← Back
          </button>
        )}
        <span className="muted small">How this is calculated · {methodAreas[card.area]}</span>
        <button type="button" className="method-panel-close" aria-label="Close" onClick={onClose}>
          ×
        </button>
      </div>
      <h2>{card.name}</h2>
      <LevelBadge level={card.level} />
      <p>{card.summary}</p>
      {yourNumbers !== null && (
        <section>
          <h3>Your numbers</h3>
          <p className="method-formula">{yourNumbers}</p>
        </section>
      )}
      <section>
        <h3>How it's computed</h3>
        <MethodSteps steps={card.how} numbered />
        {template !== null && <p className="method-formula muted">{template}</p>}
      </section>
      {card.caveats && card.caveats.length > 0 && (
        <section>
          <h3>Limits</h3>
          <MethodSteps steps={card.caveats} numbered={false} />
        </section>
      )}
      <section>
        <h3>Evidence</h3>
        <p className="muted">{evidenceLevelNotes[card.level]}</p>
        {sources.length > 0 && (
          <ul className="method-sources">
            {sources.map((s) => (
              <MethodSourceItem key={s.key} k={s.key} role={s.role} />
            ))}
          </ul>
        )}
      </section>
      {card.decisions.length > 0 && (
        <p className="muted small">
          Paceloom decision{card.decisions.length > 1 ? 's' : ''}: {card.decisions.join(', ')} (docs/decisions.md)
        </p>
      )}
      {related.length > 0 && (
        <p className="method-related">
          Related:{' '}
          {related.map((r) => (
            <button key={r.id} type="button" className="method-chip" onClick={() => onRelated(r.id)}>
              {r.name}
            </button>
          ))}
        </p>
      )}
      {onShowAll && (
        <button type="button" className="link" onClick={onShowAll}>
          All methods and sources →
        </button>
      )}
    </aside>
  );
}

/**
 * The panel lies over any dialog or view: Escape closes it first, and so do a pointer press anywhere outside
 * it and the focus leaving it. Answers whether the focus has left.
 */
function useDismissal(panel: RefObject<HTMLElement | null>, onClose: () => void): () => boolean {
  const close = useLatest(onClose);
  const focusLeft = useRef(false);
  useEffect(() => {
    const onPress = (event: PointerEvent) => {
      if (!panel.current?.contains(event.target as Node | null)) close.current();
    };
    // Tabbing out of it closes it too: the controls it covers would take the focus out of sight.
    const onFocusOut = (event: FocusEvent) => {
      const to = event.relatedTarget;
      if (!(to instanceof Node) || panel.current?.contains(to)) return;
      focusLeft.current = true;
      close.current();
    };
    const root = panel.current;
    document.addEventListener('pointerdown', onPress, true);
    root?.addEventListener('focusout', onFocusOut);
    return () => {
      document.removeEventListener('pointerdown', onPress, true);
      root?.removeEventListener('focusout', onFocusOut);
    };
  }, [panel, close]);
  useEscapeLayer('panel', true, () => close.current());
  return useCallback(() => focusLeft.current, []);
}
