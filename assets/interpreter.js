// The page side of the window: applies the program's mutation batches to the DOM and sends DOM
// events back. Loaded once by the page template; everything it keeps lives in this closure.
(function () {
  "use strict";

  const root = document.getElementById("main");
  const nodes = new Map([[0, root]]); // id -> node
  const ids = new WeakMap([[root, 0]]); // node -> id
  const listeners = new WeakMap(); // node -> Set of event types the program listens to
  const delegated = new Set(); // event types with a document-level listener
  const queue = []; // calls waiting for the next animation frame, in arrival order
  const sentSeq = new WeakMap(); // node -> number of the last event that carried its value
  let eventSeq = 0;
  let frameRequested = false;
  let failureReported = false;
  let headNodes = []; // the title and nodes placed by the last setHead

  function post(message) {
    window.webkit.messageHandlers.quilora.postMessage(JSON.stringify(message));
  }

  function node(id) {
    const found = nodes.get(id);
    if (found === undefined) throw new Error("unknown node " + id);
    return found;
  }

  function remember(id, created) {
    nodes.set(id, created);
    ids.set(created, id);
  }

  // Drops a detached subtree from the id map. Iterative: deep trees must not exhaust the stack.
  function forget(top) {
    const stack = [top];
    while (stack.length > 0) {
      const current = stack.pop();
      const id = ids.get(current);
      if (id !== undefined && nodes.get(id) === current) nodes.delete(id);
      for (let child = current.firstChild; child !== null; child = child.nextSibling) stack.push(child);
    }
  }

  function listenTo(type) {
    if (delegated.has(type)) return;
    delegated.add(type);
    // Capture phase, so events that do not bubble (focus, blur) are seen too.
    document.addEventListener(type, onEvent, true);
  }

  const operations = {
    create(id, tag, ns) {
      remember(id, ns ? document.createElementNS(ns, tag) : document.createElement(tag));
    },
    text(id, content) {
      remember(id, document.createTextNode(content));
    },
    placeholder(id) {
      remember(id, document.createComment(""));
    },
    set_attr(id, name, value) {
      node(id).setAttribute(name, value);
    },
    remove_attr(id, name) {
      node(id).removeAttribute(name);
    },
    set_prop(id, name, value, seq) {
      const target = node(id);
      if (name === "value" || name === "checked") {
        // Sent before the program had seen the user's latest edit: that edit is on its way to
        // the program, whose answer follows; an echo of older text must not overwrite it.
        if ((seq || 0) < (sentSeq.get(target) || 0)) return;
        // Writing an equal value would still move the caret.
        if (target[name] === value) return;
      }
      target[name] = value;
    },
    set_text(id, content) {
      node(id).data = content;
    },
    append(parent, child) {
      node(parent).appendChild(node(child));
    },
    insert_before(parent, child, before) {
      node(parent).insertBefore(node(child), node(before));
    },
    remove(id) {
      const target = node(id);
      target.remove();
      forget(target);
    },
    replace(oldId, newId) {
      const old = node(oldId);
      old.replaceWith(node(newId));
      forget(old);
    },
    listen(id, type) {
      const target = node(id);
      let types = listeners.get(target);
      if (types === undefined) {
        types = new Set();
        listeners.set(target, types);
      }
      types.add(type);
      listenTo(type);
    },
    unlisten(id, type) {
      const types = listeners.get(node(id));
      if (types !== undefined) types.delete(type);
    },
    scroll_to_top() {
      window.scrollTo(0, 0);
    },
    set_inner_html(id, html) {
      const target = node(id);
      for (let child = target.firstChild; child !== null; child = child.nextSibling) forget(child);
      target.innerHTML = html;
    },
  };

  // An operation that does not apply leaves the page out of step with the program: the whole
  // call fails, and the page is loaded again.
  function applyBatch(batch) {
    for (const op of batch) {
      // Own names only: "toString" or "constructor" are no operations.
      const run = Array.isArray(op) && Object.hasOwn(operations, op[0]) ? operations[op[0]] : undefined;
      try {
        if (run === undefined) throw new Error("unknown operation");
        run.apply(null, op.slice(1));
      } catch (error) {
        const said = JSON.stringify(op);
        throw new Error("cannot apply " + (said.length > 200 ? said.slice(0, 200) + "..." : said) + ": " + error.message);
      }
    }
  }

  function headSignature(tag, attributes) {
    return tag + " " + JSON.stringify(attributes);
  }

  // Nodes that stay the same are kept where they are: taking the stylesheet link out of the
  // document, even for a moment, would show the page unstyled and replay every transition.
  function setHead(head) {
    const reusable = new Map();
    let oldTitle = null;
    for (const old of headNodes) {
      if (old.tagName === "TITLE") { oldTitle = old; continue; }
      const attributes = {};
      for (const attribute of old.attributes) attributes[attribute.name] = attribute.value;
      const signature = headSignature(old.tagName.toLowerCase(), attributes);
      if (!reusable.has(signature)) reusable.set(signature, []);
      reusable.get(signature).push(old);
    }
    const next = [];
    if (head.title !== null && head.title !== undefined) {
      const title = oldTitle || document.createElement("title");
      oldTitle = null;
      if (title.textContent !== head.title) title.textContent = head.title;
      next.push(title);
    }
    for (const [tag, attributes] of head.nodes || []) {
      if (tag !== "meta" && tag !== "link") continue;
      const signature = headSignature(tag, Object.fromEntries(Object.entries(attributes)));
      const kept = reusable.get(signature);
      if (kept && kept.length > 0) { next.push(kept.shift()); continue; }
      const element = document.createElement(tag);
      for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
      next.push(element);
    }
    if (oldTitle !== null) oldTitle.remove();
    for (const left of reusable.values()) for (const old of left) old.remove();
    let anchor = null;
    for (let i = next.length - 1; i >= 0; i--) {
      const element = next[i];
      if (element.parentNode !== document.head || element.nextSibling !== anchor) {
        document.head.insertBefore(element, anchor);
      }
      anchor = element;
    }
    headNodes = next;
  }

  function setRootAttribute(name, value) {
    if (value === null) document.documentElement.removeAttribute(name);
    else document.documentElement.setAttribute(name, value);
  }

  // Sent by the window after the calls a new page had to catch up on. "shown" means on the screen:
  // the calls applied, and the content laid out and painted, which is where a page too big for its
  // memory dies. So the answer waits until the content is visible (not hidden while a component
  // is suspended) and two frames have begun since, by when it has been painted.
  function reportShown(page) {
    const answer = () => {
      if (!failureReported) post({ kind: "shown", page: page });
    };
    const whenVisible = () => {
      if (failureReported) return;
      if (root.getClientRects().length === 0) requestAnimationFrame(whenVisible);
      else requestAnimationFrame(() => requestAnimationFrame(answer));
    };
    whenVisible();
  }

  // The program's calls by name, as the inline content and receive() carry them.
  const calls = { apply: applyBatch, setHead: setHead, setRootAttribute: setRootAttribute, reportShown: reportShown };

  function run(call) {
    const target = Array.isArray(call) && Object.hasOwn(calls, call[0]) ? calls[call[0]] : undefined;
    if (target === undefined) throw new Error("unknown call");
    target.apply(null, call.slice(1));
  }

  // A call that did not apply leaves the page out of step with the program, and every later
  // batch may build on what is missing: the program loads the page again with the whole content.
  function failed(error) {
    const text = error instanceof Error ? error.name + ": " + error.message : String(error);
    console.error("quilora: a call failed: " + text);
    if (failureReported) return;
    failureReported = true;
    post({ kind: "failed", error: text });
  }

  function flush() {
    frameRequested = false;
    const pending = queue.splice(0, queue.length);
    for (const call of pending) {
      try {
        call();
      } catch (error) {
        failed(error);
      }
    }
  }

  function later(call) {
    queue.push(call);
    if (!frameRequested) {
      frameRequested = true;
      requestAnimationFrame(flush);
    }
  }

  // The nearest node (the target itself or an ancestor) that the program knows by id.
  function knownAncestor(target) {
    for (let current = target; current != null; current = current.parentNode) {
      if (ids.has(current) && nodes.get(ids.get(current)) === current) return current;
    }
    return null;
  }

  function someoneListens(start, type) {
    for (let current = start; current != null; current = current.parentNode) {
      const types = listeners.get(current);
      if (types !== undefined && types.has(type)) return true;
    }
    return false;
  }

  function insideLink(event) {
    const target = event.target;
    const element = target instanceof Element ? target : (target && target.parentElement) || null;
    return element !== null && element.closest("a[href]") !== null;
  }

  function onEvent(event) {
    // The webview never follows a link by itself; the program applies the link rule, so it hears
    // of every click inside one, listened to or not.
    const link = event.type === "click" && insideLink(event);
    if (link) event.preventDefault();
    const target = knownAncestor(event.target);
    if (target === null || !(link || someoneListens(target, event.type))) return;
    const tag = target.nodeType === Node.ELEMENT_NODE ? target.localName : "";
    const hasValue = tag === "input" || tag === "textarea" || tag === "select";
    const checkable = tag === "input" && (target.type === "checkbox" || target.type === "radio");
    const seq = ++eventSeq;
    if (hasValue) sentSeq.set(target, seq);
    let value = null;
    if (checkable) value = target.checked ? "true" : "false";
    else if (hasValue) value = String(target.value);
    post({
      kind: "event",
      type: event.type,
      target: ids.get(target),
      value: value,
      checked: checkable ? Boolean(target.checked) : null,
      key: typeof event.key === "string" ? event.key : null,
      seq: seq,
    });
  }

  // Forms are the program's too: the webview never submits one.
  document.addEventListener("submit", (event) => event.preventDefault(), true);
  listenTo("click");

  window.__quilora = Object.freeze({
    // The program's way in: one call as JSON text (["apply", batch] and so on), which no size of
    // batch can make too big for a script's source.
    receive(text) {
      later(() => run(JSON.parse(text)));
    },
    apply(batch) {
      later(() => applyBatch(batch));
    },
    setHead(head) {
      later(() => setHead(head));
    },
    setRootAttribute(name, value) {
      later(() => setRootAttribute(name, value));
    },
  });

  // The content rendered before the page was requested comes inline; applying it now, while the
  // page is parsed, puts it into the first layout. "ready" tells the program how many of its
  // calls the page holds, so that only later ones are sent.
  let holds = 0;
  let inlineFailure = null;
  // The content comes in pieces (each a script element of bounded size, so that the parser
  // never grows one huge text node); joined in order they are one JSON array of calls.
  const pieces = document.querySelectorAll("script.quilora-content");
  if (pieces.length > 0) {
    const texts = [];
    for (const piece of pieces) {
      texts.push(piece.textContent);
      piece.remove();
    }
    let carried = [];
    try {
      carried = JSON.parse(texts.join(""));
    } catch (error) {
      // Nothing applied: "ready" asks for every call again.
      console.error("quilora: unreadable inline content: " + error.message);
    }
    for (const call of Array.isArray(carried) ? carried : []) {
      try {
        run(call);
      } catch (error) {
        if (inlineFailure === null) inlineFailure = error;
      }
      holds++;
    }
  }

  post({ kind: "ready", holds: holds });
  if (inlineFailure !== null) failed(inlineFailure);
})();
