import { memo, useCallback, useEffect, useId, useMemo, useRef, useState } from 'react';
import { blockEnd } from '../../../engine/plan/plan';
import { type DateEntry, dateProblem } from '../../../engine/dates/dateInput';
import { formatDate } from '../../../engine/dates/dates';
import type { PlanningContext } from '../../../engine/model/loadModel';
import type { Block, Plan } from '../../../engine/types';
import { AdvancedSection } from './AdvancedSection';
import { blockDefaults, type BlockEdit, editedBlock, editorMessages, isBlockChanged, isLengthInRange, blockKmRule, blockWeeksRule, rebasedCopy } from './blockEditing';
import { LibraryTemplateBox } from './LibraryTemplateBox';
import { MondayField } from '../../../platform/widgets/MondayField';
import { useValueAfterFrame } from '../../../platform/hooks/useAfterFrame';
import { useEscapeLayer } from '../../../platform/hooks/useEscapeLayer';
import { useStableCallback } from '../../../platform/hooks/useLatest';
import { firstStop } from '../../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../../platform/hooks/useFocusHandOff';
import { useTakesFocus } from '../../../platform/hooks/useTakesFocus';
import { NumberValueField } from '../../../platform/widgets/NumberValueField';
import { TrainingFields } from './TrainingFields';
import { TypicalWeekRow } from './TypicalWeekRow';
import { typicalWeek } from './typicalWeek';

export interface BlockEditorProps {
  /** The block as stored in the plan. */
  block: Block;
  plan: Plan;
  commuteKm: number;
  /** The edited copy while it differs from nothing saved yet; null ends the preview. */
  onPreview: (block: Block | null) => void;
  /** True once stored; a refused save keeps the copy with what was typed. */
  onSave: (block: Block, before: Block) => Promise<boolean>;
  onDelete: (block: Block) => void;
  /** Escape: leaves the block without saving. */
  onClose: () => void;
  onOpenWeek?: (weekStart: string) => void;
  weekCtx?: PlanningContext;
  recentKm: number | null;
}

// A key leaves the typical week as drawn until it follows, a frame later.
const MemoTypicalWeekRow = memo(TypicalWeekRow);

/**
 * An unsaved copy of the block, previewed through the view at each change and saved as one step. The copy
 * follows the stored block: a save, an undo or a reload that changes it replaces the copy; a drag that
 * only moves or resizes it keeps the unsaved changes of the other fields.
 */
export function BlockEditor(props: BlockEditorProps) {
  const { block, plan, onPreview, weekCtx, recentKm } = props;
  const [copy, setCopy] = useState(block);
  const root = useRef<HTMLElement>(null);
  // Deleted, the block takes its opener (its bar, a finding) away with it: the owner hands the focus on.
  const deleting = useRef(false);
  useTakesFocus(root, { keyboardOnly: true, givesBack: () => !deleting.current });
  useEscapeLayer('layer', true, props.onClose);
  const storedText = JSON.stringify(block);
  const [copied, setCopied] = useState({ block, text: storedText });
  // The start field stands for no day while its text is empty or invalid: the copy keeps its last start
  // week meanwhile, but cannot be saved. A cancel starts the field afresh on the stored week.
  const [startEntry, setStartEntry] = useState<DateEntry>('date');
  // A new key starts every field afresh on the stored block (a cancel).
  const [fieldsKey, setFieldsKey] = useState(0);
  // Typed numbers the fields refuse, by field: while there is one, the copy keeps its last value and
  // cannot be saved.
  const [fieldProblems, setFieldProblems] = useState<Readonly<Record<string, string>>>({});
  const setFieldProblem = useCallback(
    (field: string, problem: string | null) =>
      setFieldProblems((current) => {
        const { [field]: _old, ...rest } = current;
        return problem === null ? rest : { ...rest, [field]: problem };
      }),
    [],
  );
  // A copy that keeps unsaved changes across a drag previews them again once the drag has ended: the
  // drag's own preview ended with it, and "The timeline and checks show a preview" must stay true.
  const [rebasedPreview, setRebasedPreview] = useState<Block | null>(null);
  // After a save the store refused, the stored block as it was before that save: the view showed the saved
  // copy at once and goes back to this one, which must not replace what was typed.
  const [refusedOver, setRefusedOver] = useState<string | null>(null);
  if (storedText !== copied.text) {
    const backFromRefusal = storedText === refusedOver;
    const rebased = backFromRefusal ? copy : rebasedCopy(copy, copied.block, block);
    if (backFromRefusal) setRefusedOver(null);
    setCopied({ block, text: storedText });
    setCopy(rebased);
    setStartEntry('date');
    setRebasedPreview(isBlockChanged(rebased, block) ? rebased : null);
  }
  const previewed = useRef<Block | null>(null);
  useEffect(() => {
    if (rebasedPreview === null || rebasedPreview === previewed.current) return;
    previewed.current = rebasedPreview;
    onPreview(isLengthInRange(rebasedPreview.weeks) ? rebasedPreview : null);
  }, [rebasedPreview, onPreview]);

  // A length the store would refuse is not previewed: the timeline keeps the plan as saved meanwhile.
  const edit: BlockEdit = useStableCallback((change) => {
    const next = editedBlock(change(copy), block);
    setCopy(next);
    onPreview(isLengthInRange(next.weeks) ? next : null);
  });

  const blockMessages = useMemo(() => editorMessages(plan, copy), [plan, copy]);
  // A two-digit year still being typed becomes its week when the field is left, which a press on "Save"
  // does first: no message meanwhile, and the press saves only once the week is known.
  const startProblem = startEntry === 'unfinished' ? null : dateProblem('Starts (week of)', startEntry, { required: true });
  // A refused typed number says so at its own field; it keeps the copy from being saved all the same.
  const messages = [...blockMessages, ...(startProblem === null ? [] : [startProblem])];
  const messagesId = useId();
  const refusedFields = Object.keys(fieldProblems).length > 0;
  const defaults = useMemo(() => blockDefaults(plan, copy, recentKm), [plan, copy, recentKm]);
  // The typical week is a week generated anew, and the ramp moves every week field's placeholder: both
  // follow the keys once the frame that shows a key is painted, as the timeline's preview does.
  const settledCopy = useValueAfterFrame(copy);
  const week = useMemo(() => (weekCtx ? typicalWeek(plan, settledCopy, weekCtx) : null), [plan, settledCopy, weekCtx]);
  const changed = isBlockChanged(copy, block) || startEntry !== 'date' || Object.keys(fieldProblems).length > 0;
  const laneText = block.lane === 'run' ? 'Running' : `Cycling, on top of the ${props.commuteKm} km/week commute`;
  const save = async () => {
    if (startEntry !== 'date') return;
    const before = storedText;
    setRefusedOver(null);
    if (!(await props.onSave(copy, block))) setRefusedOver(before);
  };
  // Save and Cancel turn disabled once the copy is what is stored, "Use these" once the defaults are in
  // use: the keyboard goes on from the editor's first field, not from the top of the page.
  const handOffFocus = useFocusHandOff();
  const toFirstField = () => handOffFocus(() => firstStop(root.current));
  const cancel = () => {
    setRefusedOver(null);
    setCopy(block);
    setStartEntry('date');
    setFieldProblems({});
    setFieldsKey((n) => n + 1);
    onPreview(null);
  };

  return (
    <section ref={root} className="card block-editor" aria-label="Block editor">
      <div className="block-editor-head">
        <div>
          <h2 className="chart-title">{block.name}</h2>
          <div className="chart-subtitle">
            {laneText} · {formatDate(copy.startWeek)} → {formatDate(blockEnd(copy))}
          </div>
        </div>
        <button
          type="button"
          className="danger"
          title="Delete this block (can be undone)"
          onClick={() => {
            deleting.current = true;
            props.onDelete(block);
          }}
        >
          Delete
        </button>
      </div>
      <div className="block-fields">
        <label className="block-field block-name">
          <span>Name</span>
          <input type="text" aria-label="Name" value={copy.name} onChange={(event) => edit((c) => ({ ...c, name: event.target.value }))} />
        </label>
        <div className="block-field">
          <span>Starts (week of)</span>
          <MondayField
            key={fieldsKey}
            ariaLabel="Block start week"
            describedBy={startProblem === null ? undefined : messagesId}
            monday={copy.startWeek}
            onChange={(startWeek, entry) => {
              setStartEntry(entry);
              if (startWeek !== '') edit((c) => ({ ...c, startWeek }));
            }}
          />
        </div>
        <label className="block-field">
          <span>Length (weeks)</span>
          <NumberValueField
            key={fieldsKey}
            aria-label="Length (weeks)"
            rule={blockWeeksRule}
            value={copy.weeks}
            onRefusal={(problem) => setFieldProblem('weeks', problem)}
            onValue={(weeks) => edit((c) => ({ ...c, weeks: weeks ?? c.weeks }))}
          />
        </label>
        <label className="block-field">
          <span>Start km/week</span>
          <NumberValueField
            key={fieldsKey}
            aria-label="Start km/week"
            rule={blockKmRule('Start km/week')}
            value={copy.startKm}
            onRefusal={(problem) => setFieldProblem('startKm', problem)}
            onValue={(km) => edit((c) => ({ ...c, startKm: km ?? c.startKm }))}
          />
        </label>
        <label className="block-field">
          <span>Peak km/week</span>
          <NumberValueField
            key={fieldsKey}
            aria-label="Peak km/week"
            rule={blockKmRule('Peak km/week')}
            value={copy.peakKm}
            onRefusal={(problem) => setFieldProblem('peakKm', problem)}
            onValue={(km) => edit((c) => ({ ...c, peakKm: km ?? c.peakKm }))}
          />
        </label>
      </div>
      <TrainingFields copy={copy} onEdit={edit} />
      {defaults && !copy.focus?.phase && (
        <LibraryTemplateBox
          copy={copy}
          defaults={defaults}
          onEdit={(change) => {
            // "Use these" turns into the disabled "Using defaults".
            toFirstField();
            edit(change);
          }}
        />
      )}
      {week && <MemoTypicalWeekRow week={week} />}
      <AdvancedSection
        key={fieldsKey}
        copy={copy}
        rampFrom={settledCopy}
        plan={plan}
        recentKm={recentKm}
        onEdit={edit}
        onFieldProblem={setFieldProblem}
        onOpenWeek={props.onOpenWeek}
      />
      {messages.length > 0 && (
        <div id={messagesId} className="banner banner-error" role="alert">
          {messages.join(' ')}
        </div>
      )}
      <div className="row block-editor-buttons">
        <button
          type="button"
          className="primary"
          disabled={!changed || messages.length > 0 || refusedFields}
          onClick={() => {
            toFirstField();
            void save();
          }}
        >
          Save
        </button>
        <button
          type="button"
          disabled={!changed}
          onClick={() => {
            toFirstField();
            cancel();
          }}
        >
          Cancel
        </button>
        {changed && <span className="muted small">Unsaved changes. The timeline and checks show a preview.</span>}
      </div>
    </section>
  );
}
